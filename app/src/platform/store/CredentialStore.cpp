/*
 * Holds the installed credential store; instance() returns null until setInstance() provides one.
 */
#include "CredentialStore.h"

namespace {
CredentialStore* g_store = nullptr;
}

CredentialStore* CredentialStore::instance()
{
    return g_store;
}

void CredentialStore::setInstance(CredentialStore* s)
{
    g_store = s;
}
