// The main frame's update command: the update check with a progress dialog
// per downloaded file and its lines in the output pane.
#pragma once

class wxProgressDialog;
class wxWindow;

// Runs the check with run.dat's settings; returns when it has finished.
void RunUpdateCommand();
// The dialog of the download in progress (tests); null between downloads.
wxProgressDialog* UpdateCommand_ProgressDialog();
