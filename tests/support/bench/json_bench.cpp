// Reading and writing a document of about 1 MB.
#include <benchmark/benchmark.h>

#include <wx/mstream.h>

#include "support/json/JsonReader.h"
#include "support/json/JsonWriter.h"

namespace {

JsonValue MakeDocument()
{
    JsonValue doc;
    for (int i = 0; i < 10000; ++i) {
        // Append hands back the stored row, so the assignments below fill the document itself.
        JsonValue& row = doc["rows"].Append(JsonValue(JSONTYPE_OBJECT));
        row["id"] = i;
        row["name"] = wxString::Format("tag %d", i);
        row["value"] = i * 0.25;
        row["flags"].Append(true);
        // An empty value next to a boolean puts a null into each row's array.
        row["flags"].Append(JsonValue());
        row["unit"] = "m/s";
    }
    return doc;
}

std::string Text(const JsonValue& doc, int style)
{
    wxString text;
    JsonWriter(style).Write(doc, text);
    return text.utf8_string();
}

void BM_Read(benchmark::State& state)
{
    // The text is made once, outside the timed loop, in the style passed through Arg.
    const std::string text = Text(MakeDocument(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Reader, value and stream are new in each pass: a stream already read would be at its
        // end, and old results must not carry over.
        JsonReader reader(JSONREADFLAG_LENIENT, 30);
        JsonValue value;
        wxMemoryInputStream is(text.data(), text.size());
        benchmark::DoNotOptimize(reader.Parse(is, &value));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read)->Arg(JSONWRITESTYLE_COMPACT)->Arg(JSONWRITESTYLE_PRETTY);

void BM_Write(benchmark::State& state)
{
    const JsonValue doc = MakeDocument();
    size_t bytes = 0;
    for (auto _ : state) {
        wxString text;
        JsonWriter(static_cast<int>(state.range(0))).Write(doc, text);
        // This counts characters, which equals the UTF-8 bytes here because the document is plain
        // ASCII.
        bytes = text.length();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Write)->Arg(JSONWRITESTYLE_COMPACT)->Arg(JSONWRITESTYLE_PRETTY);

void BM_CopyAndChange(benchmark::State& state)
{
    const JsonValue doc = MakeDocument();
    for (auto _ : state) {
        // The copy is made inside the loop from an unchanged document, so each pass pays for the
        // first change to a new copy.
        JsonValue copy = doc;
        copy["rows"][5000]["id"] = -1; // unshares the path only
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyAndChange);

} // namespace
