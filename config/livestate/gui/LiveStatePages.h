// Registers the live state pages (sub-block 0x0F) of the categories with the
// page registry (once).
#pragma once

void LiveStatePages_Register();
