// The locked-project frame and the welcome page as the main frame places them:
// installed over the frame's stand-ins, with the application's welcome page host
// (the about page of the running program, the main frame forgetting the page);
// and the project password, properties and RAM-resource dialogs of the project
// commands.
#pragma once

void ProjectDialogWindows_Install();
