// The hash-file converter command: hash files chosen by the user become one C
// source of fixed tables.
#pragma once

void HashFiles_2c();
