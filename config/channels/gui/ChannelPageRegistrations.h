// The start-up registrations of the communication pages and of the protocol
// pages, in one place.
#pragma once

// Registers the pages once; later calls do nothing.
void ChannelPages_Register();
