// The process-wide installation points of the ladder layer, in the form of
// support/InstallPoints.h: Install<Point>(x) makes x the one in use (the caller
// keeps ownership), answers the one it replaces, and null restores the built-in
// default. Code that only reads an installed object includes the header of its
// interface, not this one.
#pragma once

#include <cstddef>
#include <cstdint>

class ICompileHost;
class IConfigDocInfo;
class IDevParamImage;
class ILadderContext;
class ILadderMetrics;
class ILadderTextMeasure;
class IPlcMemImage;
class IPlcModelLimits;
class IProjectConfigStore;

// What the operand check and the elements know of the controller models
// (ladder/model/catalogue/PlcModelLimits.h); default: no models. The model
// modules install theirs when they are loaded.
const IPlcModelLimits* InstallPlcModelLimits(const IPlcModelLimits* limits);

// The open project as operands see it (ladder/model/operands/LadderContext.h);
// default: no project, model 8. The project document installs itself.
const ILadderContext* InstallLadderContext(const ILadderContext* context);

// Grid metrics and text measure of the rung layout (ladder/model/layout/LadderLayout.h);
// default: fixed metrics at content scale 1. The ladder display style installs its own.
const ILadderMetrics* InstallLadderLayoutMetrics(const ILadderMetrics* metrics);
const ILadderTextMeasure* InstallLadderTextMeasure(const ILadderTextMeasure* measure);

// The open project's controller memory image (ladder/model/operands/PlcMemImage.h);
// default: none. The project document installs the one it makes.
IPlcMemImage* InstallCurrentMemImage(IPlcMemImage* image);

// What the model reads of the device configuration (ladder/model/project/ConfigDocInfo.h);
// default: an empty type name.
const IConfigDocInfo* InstallConfigDocInfo(const IConfigDocInfo* info);

// The compile's view of the program around it (ladder/compiler/CompileHost.h);
// default: a host without a project.
ICompileHost* InstallCompileHost(ICompileHost* host);

// The device parameter image the compiler reads and writes (ladder/compiler/DevParamAccess.h);
// default: a stand-in with its own blocks. The configuration installs the live image.
IDevParamImage* InstallDevParamImage(IDevParamImage* image);

// Where project passwords get their salt (ladder/model/project/ProjectPassword.h):
// fills the buffer, false when it cannot; default: the system's random source.
using ProjectPasswordRandomSource = bool (*)(uint8_t* buffer, size_t length);
ProjectPasswordRandomSource InstallProjectPasswordRandomSource(ProjectPasswordRandomSource source);

// The store of the open project's device configuration (ladder/doc/ProjectConfig.h);
// default: the carried block of the project file. The configuration document installs itself.
IProjectConfigStore* InstallProjectConfigStore(IProjectConfigStore* store);
