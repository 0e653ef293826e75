// The categories of the device configuration's blocks (the category is the
// block id's top byte): their untranslated names, shown as the category nodes
// of the configuration tree and of the system block frame.
#pragma once

constexpr int ConfigCategory_Count = 10;

// Categories 1 to 10 in order.
extern const char* const ConfigCategory_Names[ConfigCategory_Count];

// The untranslated name of a category; empty outside 1 to 10.
const char* ConfigCategory_Name(int category);
