// Until the loader downloads exist, a radio that needs one cannot be brought up: both
// steps report that no usable loader was found.
#include "radio/link/link_loaders.h"

LinkStatus ram_loader_start(Link& link, std::string_view /*loader_dir*/) {
  link.pending_status = LINK_NO_LOADER;
  return LINK_NO_LOADER;
}

LinkStatus kxtr_loader_start(Link& link, std::string_view /*loader_dir*/) {
  link.pending_status = LINK_NO_LOADER;
  return LINK_NO_LOADER;
}
