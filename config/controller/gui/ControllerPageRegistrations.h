// The start-up registrations of the controller parameter pages.
#pragma once

// Registers the pages once; later calls do nothing.
void ControllerPages_Register();
