// The program's own version resource, compiled in from the project version.
#pragma once

struct VersionResource;

// The resource of the running program (KavelStudio unless a program set its own).
const VersionResource& ProgramVersion_Resource();
// A program installs its own once at start-up, before any version text is read
// (InstallProgramVersion, support/InstallPoints.h).
