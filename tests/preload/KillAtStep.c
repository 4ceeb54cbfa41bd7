/* Loaded into a program a test starts (LD_PRELOAD), it kills that program just before its
   Nth step that changes a file once armed with arbelo_kill_at_step(N): a file made or
   truncated, written, put on the disk, renamed, linked or removed, a folder made or removed.
   A test arms it for N = 1, 2, 3... to stop the program at every moment of what it does. */
#define _GNU_SOURCE
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static atomic_long armedAt; /* 0: not armed */
static atomic_long steps;

void arbelo_kill_at_step(long n) {
    atomic_store(&steps, 0);
    atomic_store(&armedAt, n);
}

static void step(void) {
    const long at = atomic_load(&armedAt);
    if (at > 0 && atomic_fetch_add(&steps, 1) + 1 == at) raise(SIGKILL);
}

/* Only writes into files count: those into pipes and event counters change none. */
static int intoFile(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

/* Whether an open makes a file (and is given its mode), or empties one. */
static int takesMode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }
static int makes(int flags) { return takesMode(flags) || (flags & O_TRUNC); }

#define REAL(name)                                                        \
    static __typeof__(name)* real_##name;                                 \
    if (!real_##name) real_##name = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

/* The call, counted as a step when `counts` holds. */
#define COUNTED(type, name, params, args, counts) \
    type name params {                            \
        REAL(name);                               \
        if (counts) step();                       \
        return real_##name args;                  \
    }

/* An open, counted when it makes or empties a file. */
#define OPENING(name, params, args)                                                   \
    int name params {                                                                 \
        va_list ap;                                                                   \
        va_start(ap, flags);                                                          \
        const mode_t mode = takesMode(flags) ? va_arg(ap, mode_t) : 0;                \
        va_end(ap);                                                                   \
        REAL(name);                                                                   \
        if (makes(flags)) step();                                                     \
        return real_##name args;                                                      \
    }

OPENING(open, (const char* path, int flags, ...), (path, flags, mode))
OPENING(open64, (const char* path, int flags, ...), (path, flags, mode))
OPENING(openat, (int dir, const char* path, int flags, ...), (dir, path, flags, mode))
OPENING(openat64, (int dir, const char* path, int flags, ...), (dir, path, flags, mode))
COUNTED(int, creat, (const char* path, mode_t mode), (path, mode), 1)
COUNTED(ssize_t, write, (int fd, const void* b, size_t n), (fd, b, n), intoFile(fd))
COUNTED(ssize_t, writev, (int fd, const struct iovec* v, int n), (fd, v, n), intoFile(fd))
COUNTED(ssize_t, pwrite, (int fd, const void* b, size_t n, off_t at), (fd, b, n, at), intoFile(fd))
COUNTED(ssize_t, pwrite64, (int fd, const void* b, size_t n, off64_t at), (fd, b, n, at), intoFile(fd))
COUNTED(ssize_t, pwritev, (int fd, const struct iovec* v, int n, off_t at), (fd, v, n, at), intoFile(fd))
COUNTED(int, ftruncate, (int fd, off_t length), (fd, length), 1)
COUNTED(int, ftruncate64, (int fd, off64_t length), (fd, length), 1)
COUNTED(int, fsync, (int fd), (fd), 1)
COUNTED(int, fdatasync, (int fd), (fd), 1)
COUNTED(int, rename, (const char* from, const char* to), (from, to), 1)
COUNTED(int, renameat, (int fd, const char* from, int td, const char* to), (fd, from, td, to), 1)
COUNTED(int, renameat2, (int fd, const char* from, int td, const char* to, unsigned f), (fd, from, td, to, f), 1)
COUNTED(int, link, (const char* from, const char* to), (from, to), 1)
COUNTED(int, linkat, (int fd, const char* from, int td, const char* to, int f), (fd, from, td, to, f), 1)
COUNTED(int, unlink, (const char* path), (path), 1)
COUNTED(int, unlinkat, (int dir, const char* path, int flags), (dir, path, flags), 1)
COUNTED(int, mkdir, (const char* path, mode_t mode), (path, mode), 1)
COUNTED(int, rmdir, (const char* path), (path), 1)
