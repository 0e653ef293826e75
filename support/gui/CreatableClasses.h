// Windows a program creates by class name only (wxCreateDynamicObject). The
// libraries are archives and the linker leaves out an object nothing refers to,
// so the program names each such class once at start-up through this call: the
// reference keeps the class, and with it its run-time class record, in the program.
#pragma once

#include <initializer_list>

class wxClassInfo;

// True when each class can be found by its name; one that cannot is logged as
// a diagnostic.
bool CreatableClasses_Register(std::initializer_list<const wxClassInfo*> classes);
