#include "MappedFileGuard.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_tripped{false};
struct sigaction g_previous {};
std::uintptr_t g_pageSize = 4096;

// What follows runs inside the signal handler: async-signal-safe calls only (open,
// read, close, mmap, write), no allocation, no library parsing.

// Reads a hex number at *text, moving past it.
std::uintptr_t hexAt(const char*& text)
{
    std::uintptr_t value = 0;
    for (;; ++text) {
        const char c = *text;
        if (c >= '0' && c <= '9')
            value = value * 16 + std::uintptr_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + std::uintptr_t(c - 'a' + 10);
        else
            return value;
    }
}

bool endsWith(const char* text, std::size_t length, const char* end)
{
    const std::size_t endLength = std::strlen(end);
    return length >= endLength && std::memcmp(text + length - endLength, end, endLength) == 0;
}

// Whether a line of /proc/self/maps ("start-end perms offset dev inode path") maps a
// -shm file over address.
bool mapsSharedMemoryFile(const char* line, std::size_t length, std::uintptr_t address)
{
    const char* at = line;
    const std::uintptr_t start = hexAt(at);
    if (*at++ != '-')
        return false;
    const std::uintptr_t end = hexAt(at);
    return address >= start && address < end &&
           (endsWith(line, length, "-shm") || endsWith(line, length, "-shm (deleted)"));
}

bool inSharedMemoryFile(std::uintptr_t address)
{
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char line[4352];
    std::size_t used = 0;
    char chunk[4096];
    bool found = false;
    ssize_t n = 0;
    while (!found && (n = ::read(fd, chunk, sizeof chunk)) > 0) {
        for (ssize_t i = 0; i < n && !found; ++i) {
            if (chunk[i] != '\n') {
                if (used < sizeof line)
                    line[used++] = chunk[i];
                continue;
            }
            found = mapsSharedMemoryFile(line, used, address);
            used = 0;
        }
    }
    ::close(fd);
    return found;
}

void onBusError(int, siginfo_t* info, void*)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (info->si_code == BUS_ADRERR && inSharedMemoryFile(address)) {
        void* page = reinterpret_cast<void*>(address & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            if (!g_tripped.exchange(true)) {
                static const char note[] = "tessara-data-server: the database's shared-memory file (-shm) can no "
                                           "longer be written; every write is refused until a restart\n";
                [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, note, sizeof note - 1);
            }
            return; // the access is made again, on the private page
        }
    }
    // Not a mapped -shm file: as without the guard. The access faults again, now with
    // the earlier disposition (the default ends the process).
    ::sigaction(SIGBUS, &g_previous, nullptr);
}

} // namespace

void MappedFileGuard::install()
{
    g_pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
}

bool MappedFileGuard::tripped()
{
    return g_tripped.load();
}
