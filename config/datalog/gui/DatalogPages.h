// Registers the data-log and event recording pages with the page registry (once).
#pragma once

void DatalogPages_Register();
