/*
 * Gives LocalStore the temporary directory, and resets myShareObject before that directory is
 * removed.
 */
#include "TemporaryLocalStore.h"

#include "static/GlobalConstant.h"
#include "store/LocalStore.h"

TemporaryLocalStore::TemporaryLocalStore()
{
    LocalStore::setDataDirectory(m_dir.path());
}

TemporaryLocalStore::~TemporaryLocalStore()
{
    GlobalConstant::myShareObject.reset();
}
