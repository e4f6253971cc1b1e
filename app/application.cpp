/*
 * Making an application puts it on top of a chain linked through previous_, and releasing it
 * uncovers the one before, so releases must run in reverse order.
 */
#include "app/application.h"

#include <cassert>

namespace lc {
namespace {

CXApplication* g_application = nullptr;

}  // namespace

CXApplication::CXApplication() : previous_(g_application) {
    g_application = this;
}

CXApplication::~CXApplication() {
    assert(g_application == this && "applications are released in the reverse order of their making");
    g_application = previous_;
}

CXApplication& App() {
    assert(g_application && "the application is made before the first window");
    return *g_application;
}

}  // namespace lc
