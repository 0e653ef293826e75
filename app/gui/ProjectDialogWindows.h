// The application's welcome page host (the about page of the running program,
// the main frame forgetting the page) and the project password, properties and
// RAM-resource dialogs of the project commands: InstallWelcomePageHost and
// InstallProjectDialogs.
#pragma once

void ProjectDialogWindows_Install();
