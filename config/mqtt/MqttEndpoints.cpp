/*
 * Looks up one endpoint setting, first in the per-user file and then in the shipped one. Both
 * files are read afresh on each call, so an edited setting counts from the next lookup.
 */
#include "config/mqtt/MqttEndpoints.h"

#include <memory>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/file.h>

#include "support/file/AppPaths.h"
#include "support/file/IniFile.h"

namespace {

const char* KeyOf(MqttEndpoint which)
{
    switch (which) {
    case MqttEndpoint::AliyunServiceLabel: return "aliyun/ServiceLabel";
    case MqttEndpoint::AliyunDomain: return "aliyun/Domain";
    case MqttEndpoint::BaiduHostSuffix: return "baidu/HostSuffix";
    case MqttEndpoint::OnenetMqttHost: return "onenet/MqttHost";
    case MqttEndpoint::OnenetMqttsAddress: return "onenet/MqttsAddress";
    case MqttEndpoint::TencentHostSuffix: return "tencent/HostSuffix";
    }
    return "";
}

// The value of `key` in the file at `path`; false when the file or the key is missing.
bool ReadKey(const wxString& path, const wxString& key, wxString& value)
{
    if (!wxFileName::FileExists(path))
        return false;
    // Keeps wxWidgets from showing its own messages for a file that cannot be read; the caller
    // just sees false.
    wxLogNull quiet;
    wxFile file;
    wxString text;
    if (!file.Open(path) || !file.ReadAll(&text, wxConvUTF8))
        return false;
    // The leading slash makes the path absolute, so "aliyun/ServiceLabel" is the key ServiceLabel
    // in the group aliyun.
    return IniText_Open(text)->Read("/" + key, &value);
}

} // namespace

wxString MqttEndpoint_Name(MqttEndpoint which)
{
    return KeyOf(which);
}

wxString MqttEndpoint_Value(MqttEndpoint which)
{
    const wxString key = KeyOf(which);
    wxString value;
    const wxString user = wxFileName(AppPaths_DataDir(), MqttEndpoints_FileName).GetFullPath();
    // The shipped file is asked only when this read fails, not when it yields an empty text.
    if (!ReadKey(user, key, value)) {
        const wxString shipped = wxFileName(AppPaths_ShareDir(), MqttEndpoints_FileName).GetFullPath();
        if (!ReadKey(shipped, key, value))
            value.clear();
    }
    // A value of blanks only becomes empty and so triggers the warning in the update step.
    value.Trim(true).Trim(false);
    return value;
}

wxString MqttEndpoint_EmptyWarning(MqttEndpoint which)
{
    return wxString::Format(_("The cloud endpoint setting \"%s\" is empty: set it in %s of the data folder."),
                            MqttEndpoint_Name(which), MqttEndpoints_FileName);
}
