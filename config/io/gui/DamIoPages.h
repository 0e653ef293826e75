// Registers the four I/O module pages with the page registry.
#pragma once

void DamIoPages_Register();
