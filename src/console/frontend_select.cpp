// frontend_select.cpp — the choice between terminal and headless frontend.
#include "console/frontend_select.h"

#include <cstdio>

#include "console/headless_frontend.h"

namespace vorlix {

std::unique_ptr<Frontend> MakeFrontend() {
    return std::make_unique<HeadlessFrontend>(stdin, stdout);
}

}  // namespace vorlix
