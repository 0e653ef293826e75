// The process-wide installation points of the auxiliary tools, in the form of
// support/InstallPoints.h: Install<Point>(x) makes x the one in use (the caller
// keeps ownership), answers the one it replaces, and null restores the built-in
// default. Code that only reads an installed object includes the header of its
// interface, not this one.
#pragma once

class IIOConfigChooser;
class IPackFolderChooser;

// The file questions of the I/O configuration tool (tools/gui/IOConfigFrame.h);
// default: the real file dialogs.
IIOConfigChooser* InstallIOConfigChooser(IIOConfigChooser* chooser);

// The folder picker of the package converter dialogs (tools/gui/ModelPackConvertDlg.h);
// default: the real directory dialog.
IPackFolderChooser* InstallPackFolderChooser(IPackFolderChooser* chooser);
