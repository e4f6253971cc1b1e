// The link check's requests through the system's Internet layer.
#pragma once

#include <memory>

#include "dialogs/link_check_model.h"

namespace lc {

// One Internet session for the whole check, shared by its workers.
std::shared_ptr<CXLinkFetcher> MakeInternetLinkFetcher();

}  // namespace lc
