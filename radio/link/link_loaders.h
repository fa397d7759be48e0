// The loaders the start-up may have to bring up before the radio can be programmed: the
// RAM boot loader of QVR and Taven radios that lack one, and the KXTR radio's ASIC
// loader.
#pragma once
#include <string_view>

#include "radio/link/link.h"

// Downloads and starts the RAM boot loader found in loader_dir (empty: the usual places)
// and reads the radio information again. Sets the link's pending status to 82 when no
// usable loader came up.
LinkStatus ram_loader_start(Link& link, std::string_view loader_dir);
// Loads and starts a KXTR radio's ASIC loader; the caller then repeats the handshake.
LinkStatus kxtr_loader_start(Link& link, std::string_view loader_dir);
