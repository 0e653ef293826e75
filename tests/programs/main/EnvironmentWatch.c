/* Preloaded into a program by the toolkit-environment tests. As it loads it starts a
 * thread that sleeps, as WebKit's JavaScriptCore does outside the sanitizer builds;
 * then every setenv, unsetenv, putenv and clearenv the program makes is written to
 * the file KAVEL_ENVIRONMENT_WATCH names, one a line: the call, the variable's name
 * and the number of the process's threads at that moment. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char watch_log[4096];

static int watch_threads(void)
{
    int n = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    for (struct dirent* e; (e = readdir(tasks));)
        if (e->d_name[0] != '.')
            ++n;
    closedir(tasks);
    return n;
}

static void watch_record(const char* call, const char* name)
{
    if (!watch_log[0])
        return;
    char line[512];
    const int length = name ? (int)strcspn(name, "=") : 0;
    const int n = snprintf(line, sizeof line, "%s %.*s %d\n", call, length > 400 ? 400 : length, name ? name : "",
                           watch_threads());
    const int fd = open(watch_log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const ssize_t written = write(fd, line, (size_t)n);
    (void)written;
    close(fd);
}

static void* watch_sleeper(void* unused)
{
    (void)unused;
    for (;;)
        pause();
    return NULL;
}

__attribute__((constructor)) static void watch_start(void)
{
    const char* log = getenv("KAVEL_ENVIRONMENT_WATCH");
    if (log)
        snprintf(watch_log, sizeof watch_log, "%s", log);
    /* The thread takes no signal: the program's own threads do. */
    sigset_t all, was;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &was);
    pthread_t thread;
    if (pthread_create(&thread, NULL, watch_sleeper, NULL) == 0)
        pthread_detach(thread);
    pthread_sigmask(SIG_SETMASK, &was, NULL);
}

int setenv(const char* name, const char* value, int overwrite)
{
    int (*next)(const char*, const char*, int) = (int (*)(const char*, const char*, int))dlsym(RTLD_NEXT, "setenv");
    watch_record("setenv", name);
    return next(name, value, overwrite);
}

int unsetenv(const char* name)
{
    int (*next)(const char*) = (int (*)(const char*))dlsym(RTLD_NEXT, "unsetenv");
    watch_record("unsetenv", name);
    return next(name);
}

int putenv(char* string)
{
    int (*next)(char*) = (int (*)(char*))dlsym(RTLD_NEXT, "putenv");
    watch_record("putenv", string);
    return next(string);
}

int clearenv(void)
{
    int (*next)(void) = (int (*)(void))dlsym(RTLD_NEXT, "clearenv");
    watch_record("clearenv", NULL);
    return next();
}
