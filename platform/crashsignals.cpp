#include "platform/crashsignals.h"

#include <atomic>
#include <csignal>
#include <exception>

#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace reelkit::platform {

namespace {

const int kCrashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
constexpr int kSignalCount = int(sizeof kCrashSignals / sizeof kCrashSignals[0]);

std::atomic<CrashCallback> g_callback { nullptr };
// The kernel id of the thread reporting the crash; 0 while none is.
std::atomic<long> g_crashingThread { 0 };

bool g_installed = false;
struct sigaction g_previous[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;
stack_t g_previousAltStack;
bool g_altStackSet = false;

// The GUI thread's alternate stack. Static, so a stack overflow leaves it.
alignas(16) char g_altStack[64 * 1024];

// The one crash a process reports.
CrashEvent g_event;

// The watchdog's signal, and what SIGALRM did before.
std::atomic<int> g_watchdogSignal { 0 };
struct sigaction g_previousAlarm;
bool g_watchdogArmed = false;

void fillRegisters(CrashRegisters& c, const ucontext_t* uc)
{
    if (!uc)
        return;
#if defined(__x86_64__)
    const greg_t* r = uc->uc_mcontext.gregs;
    c.rax = uint64_t(r[REG_RAX]);
    c.rbx = uint64_t(r[REG_RBX]);
    c.rcx = uint64_t(r[REG_RCX]);
    c.rdx = uint64_t(r[REG_RDX]);
    c.rsi = uint64_t(r[REG_RSI]);
    c.rdi = uint64_t(r[REG_RDI]);
    c.rbp = uint64_t(r[REG_RBP]);
    c.rsp = uint64_t(r[REG_RSP]);
    c.r8 = uint64_t(r[REG_R8]);
    c.r9 = uint64_t(r[REG_R9]);
    c.r10 = uint64_t(r[REG_R10]);
    c.r11 = uint64_t(r[REG_R11]);
    c.r12 = uint64_t(r[REG_R12]);
    c.r13 = uint64_t(r[REG_R13]);
    c.r14 = uint64_t(r[REG_R14]);
    c.r15 = uint64_t(r[REG_R15]);
    c.rip = uint64_t(r[REG_RIP]);
    c.eflags = uint64_t(r[REG_EFL]);
#elif defined(__aarch64__)
    c.rip = uint64_t(uc->uc_mcontext.pc);
    c.rsp = uint64_t(uc->uc_mcontext.sp);
    c.rbp = uint64_t(uc->uc_mcontext.regs[29]);
#else
    (void)c;
#endif
}

// Whether the access that faulted was a write; false where the system does
// not say.
bool faultWasWrite(const ucontext_t* uc)
{
#if defined(__x86_64__)
    // The page-fault error code: bit 1 set for a write.
    return uc && (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
    (void)uc;
    return false;
#endif
}

// Claims the crash for this thread. Returns normally only for the first
// crash; a repeated failure on this thread ends the process, one on another
// thread waits for the process to end.
void claimCrash(int signal)
{
    const long self = currentThreadId();
    long expected = 0;
    if (g_crashingThread.compare_exchange_strong(expected, self))
        return;
    if (expected == self)
        endProcessBySignal(signal);
    for (;;)
        ::pause();
}

void report(int endSignal)
{
    if (CrashCallback callback = g_callback.load())
        callback(g_event);
    endProcessBySignal(endSignal);
}

void onCrashSignal(int signal, siginfo_t* info, void* ucontext)
{
    claimCrash(signal);
    const auto* uc = static_cast<const ucontext_t*>(ucontext);
    g_event = CrashEvent();
    fillRegisters(g_event.registers, uc);
    g_event.signal = signal;
    g_event.signalCode = info ? info->si_code : 0;
    g_event.faultAddress = info ? uintptr_t(info->si_addr) : 0;
    g_event.write = signal == SIGSEGV && faultWasWrite(uc);
    report(signal);
}

// noinline: the return address is then the caller inside the C++ runtime,
// and this function keeps a frame record of its own for the walk.
__attribute__((noinline)) void onTerminate()
{
    claimCrash(SIGABRT);
    g_event = CrashEvent();
    ucontext_t here;
    if (::getcontext(&here) == 0)
        fillRegisters(g_event.registers, &here);
    g_event.registers.rip = uint64_t(uintptr_t(__builtin_return_address(0)));
    g_event.registers.rbp = uint64_t(uintptr_t(__builtin_frame_address(0)));
    g_event.uncaughtException = true;
    report(SIGABRT);
}

void onWatchdog(int)
{
    const int signal = g_watchdogSignal.load();
    endProcessBySignal(signal > 0 ? signal : SIGABRT);
}

} // namespace

void installCrashHandler(CrashCallback callback)
{
    g_callback.store(callback);
    if (g_installed)
        return;
    g_installed = true;
    stack_t altStack {};
    altStack.ss_sp = g_altStack;
    altStack.ss_size = sizeof g_altStack;
    altStack.ss_flags = 0;
    g_altStackSet = ::sigaltstack(&altStack, &g_previousAltStack) == 0;

    struct sigaction action
    {
    };
    action.sa_sigaction = onCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &action, &g_previous[i]);
    g_previousTerminate = std::set_terminate(onTerminate);
}

void removeCrashHandler()
{
    g_callback.store(nullptr);
    if (!g_installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &g_previous[i], nullptr);
    std::set_terminate(g_previousTerminate);
    if (g_altStackSet) {
        // The old stack back (often none: SS_DISABLE).
        ::sigaltstack(&g_previousAltStack, nullptr);
        g_altStackSet = false;
    }
    g_installed = false;
}

bool crashHandlerInstalled()
{
    return g_installed;
}

void endProcessBySignal(int signal)
{
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    // To this thread, so it is the one that ends, before anything else runs.
    ::syscall(SYS_tgkill, ::getpid(), currentThreadId(), signal);
    ::raise(signal);
    ::_exit(128 + signal);
}

void startCrashWatchdog(int seconds, int signal)
{
    g_watchdogSignal.store(signal);
    struct sigaction action
    {
    };
    action.sa_handler = onWatchdog;
    sigemptyset(&action.sa_mask);
    g_watchdogArmed = ::sigaction(SIGALRM, &action, &g_previousAlarm) == 0;
    ::alarm(unsigned(seconds));
}

void stopCrashWatchdog()
{
    ::alarm(0);
    if (g_watchdogArmed)
        ::sigaction(SIGALRM, &g_previousAlarm, nullptr);
    g_watchdogArmed = false;
}

int startProcessFromHandler(const char* exe, char* const argv[])
{
    const pid_t child = ::_Fork();
    if (child != 0)
        return int(child);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(exe, argv);
    ::_exit(127);
}

long currentThreadId()
{
    return long(::syscall(SYS_gettid));
}

} // namespace reelkit::platform
