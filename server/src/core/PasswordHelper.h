#pragma once

#include "PasswordWire.h"

// The password helper process: hashes and checks passwords for the server
// (PasswordPool) on a few threads of its own. Argon2id maps, fills and unmaps 64 MiB
// on every call, which takes the address space's memory lock; in a process of its
// own that lock is not the one the request workers need for their allocations.
class PasswordHelper {
public:
    // The helper's main: answers requests on `fd` until the server closes it.
    static int run(int fd, int threads);
    // What a request asks, computed here (also used in-process by tests).
    static PasswordWire::Reply answer(const PasswordWire::Request& request);

    static constexpr const char* Argument = "--password-helper";
    // What `ps` shows for it, whatever path it was started by.
    static constexpr const char* ProcessName = "tessara-data-server";
};
