#pragma once

// Keeps the server up when SQLite's WAL index fails under it. SQLite keeps the index in
// the database's -shm file, mapped into memory and shared by every process that opens
// the database; there is no way to keep it in private memory while other connections
// and processes share the file. When the file can no longer take a page (made immutable,
// cut short by another program), the next access to that page raises SIGBUS, which
// would end the process. The guard catches SIGBUS inside a mapping of a "-shm" file
// only, puts a private zero page in place of the faulting one so the instruction
// completes, and notes it: from then on Database refuses every write (the index this
// process sees is no longer the one others see, so writing on it could overwrite
// their commits), reads go on, and a restart checks the store again. Any other SIGBUS
// ends the process as before.
class MappedFileGuard {
public:
    // Installs the SIGBUS handler; once, at start.
    static void install();
    // Returns whether a mapped -shm file has failed since the start.
    static bool tripped();
};
