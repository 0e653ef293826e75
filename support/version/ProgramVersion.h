// The program's own version resource, compiled in from the project version.
#pragma once

struct VersionResource;

// The resource of the running program (KavelStudio unless a program set its own).
const VersionResource& ProgramVersion_Resource();

// Makes `res` the running program's resource (called once at start-up, before
// any version text is read; the caller keeps it alive). Null restores the default.
void ProgramVersion_SetResource(const VersionResource* res);
