// A small X session manager (XSMP over ICE) for tests of the end of a desktop session.
//
//   quorvane_session_manager LOG AUTHFILE
//
// Listens on a local socket only, with a fresh MIT-MAGIC-COOKIE-1 written to AUTHFILE (give it to
// the client as ICEAUTHORITY), and prints "SESSION_MANAGER=<address>" on standard output once it
// accepts clients. SIGUSR1 asks every client to save for the end of the session, letting it
// interact with the user; SIGUSR2 does the same without that leave. A client that cancels the end
// gets ShutdownCancelled, every other one Die once it has saved. Each step is a line in LOG:
//   registered | save-yourself interact=any|none | interact-request | interact-done cancel=0|1 |
//   save-yourself-done success=0|1 | shutdown-cancelled | die | closed
// Ends on SIGTERM, its socket removed.
#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

extern "C" int _IceTransNoListen(const char *protocol);

namespace {

// Opened for appending by main; note flushes after every line, so a test reading LOG sees each
// step as soon as it happens.
FILE *g_log = nullptr;
// Self-pipe: onSignal writes one byte to end 1 and the main loop polls end 0. Both ends are
// non-blocking, so the handler never stalls and the loop's read stops once the pipe is empty.
int g_signalPipe[2] = {-1, -1};

// One entry per XSMP connection, added by newClient and removed by closeConnection or closeIce.
struct Client
{
    SmsConn sms = nullptr;
    IceConn ice = nullptr;
    // Set when the client cancels during interaction, so saveYourselfDone sends no Die;
    // saveYourself clears it at the start of each round.
    bool cancelled = false;
};
// clientOf returns pointers into this vector, which stay valid only until the next push_back or
// erase.
std::vector<Client> g_clients;
std::vector<IceConn> g_pending;   // still negotiating ICE
std::vector<IceConn> g_accepted;  // accepted: their messages are read
// closeConnection runs inside IceProcessMessages, so it only queues the connection here; the main
// loop closes it after that call returns.
std::vector<IceConn> g_closing;   // the client said goodbye

void note(const char *line)
{
    std::fprintf(g_log, "%s\n", line);
    std::fflush(g_log);
}

// Linear search; null when the connection has already been removed.
Client *clientOf(SmsConn sms)
{
    for (Client &c : g_clients) {
        if (c.sms == sms)
            return &c;
    }
    return nullptr;
}

// Only writes to the pipe. SIGUSR1 maps to 'a', SIGUSR2 to 'n' and anything else (SIGTERM) to 't'.
// If the pipe is full, the byte is dropped.
void onSignal(int sig)
{
    const char byte = sig == SIGUSR1 ? 'a' : sig == SIGUSR2 ? 'n' : 't';
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// Any previous ID is discarded, so every registration, including a resumed one, gets a freshly
// generated ID.
Status registerClient(SmsConn sms, SmPointer, char *previousId)
{
    std::free(previousId);
    char *id = SmsGenerateClientID(sms);
    const Status ok = SmsRegisterClientReply(sms, id);
    std::free(id);
    note("registered");
    return ok;
}

// Interaction is granted at once, with no queue between clients.
void interactRequest(SmsConn sms, SmPointer, int)
{
    note("interact-request");
    SmsInteract(sms);
}

// Cancelling sends ShutdownCancelled only to this client; the others still receive Die when they
// report done.
void interactDone(SmsConn sms, SmPointer, Bool cancel)
{
    note(cancel ? "interact-done cancel=1" : "interact-done cancel=0");
    if (!cancel)
        return;
    if (Client *c = clientOf(sms))
        c->cancelled = true;
    note("shutdown-cancelled");
    SmsShutdownCancelled(sms);
}

// Saves that a client asks for on its own start nothing.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase 2 is granted immediately.
void saveYourselfPhase2Request(SmsConn sms, SmPointer)
{
    SmsSaveYourselfPhase2(sms);
}

// For a client that cancelled, the log reads "interact-done cancel=1", "shutdown-cancelled", then
// "save-yourself-done success=...", with no "die". A connection that is no longer known also gets
// nothing.
void saveYourselfDone(SmsConn sms, SmPointer, Bool success)
{
    note(success ? "save-yourself-done success=1" : "save-yourself-done success=0");
    Client *c = clientOf(sms);
    if (c && !c->cancelled) {
        note("die");
        SmsDie(sms);
    }
}

// Every closing reaches the log as "closed", but the entry is erased and the ICE connection queued
// for the main loop only while the client is still in g_clients.
void closeConnection(SmsConn sms, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    note("closed");
    const auto it = std::find_if(g_clients.begin(), g_clients.end(), [sms](const Client &c) { return c.sms == sms; });
    if (it == g_clients.end())
        return;
    g_closing.push_back(it->ice);
    g_clients.erase(it);
    SmsCleanUp(sms);
}

// Used for goodbyes and for read errors. "closed" is written here only when the client is still
// listed, that is, when it vanished without closeConnection. Shutdown negotiation is turned off so
// IceCloseConnection closes the socket at once.
void closeIce(IceConn ice)
{
    const auto it = std::find_if(g_clients.begin(), g_clients.end(), [ice](const Client &c) { return c.ice == ice; });
    if (it != g_clients.end()) {
        note("closed");
        SmsCleanUp(it->sms);
        g_clients.erase(it);
    }
    g_accepted.erase(std::remove(g_accepted.begin(), g_accepted.end(), ice), g_accepted.end());
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

// Properties are never stored: the ones passed in are freed here, and getProperties always answers
// with an empty list.
void setProperties(SmsConn, SmPointer, int count, SmProp **props)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn sms, SmPointer)
{
    SmsReturnProperties(sms, 0, nullptr);
}

// Called for each new XSMP connection. The mask tells SMlib which of the callbacks set below are
// present, and returning 1 accepts the client.
Status newClient(SmsConn sms, SmPointer, unsigned long *mask, SmsCallbacks *cb, char **)
{
    Client c;
    c.sms = sms;
    c.ice = SmsGetIceConnection(sms);
    g_clients.push_back(c);
    std::memset(cb, 0, sizeof *cb);
    cb->register_client.callback = registerClient;
    cb->interact_request.callback = interactRequest;
    cb->interact_done.callback = interactDone;
    cb->save_yourself_request.callback = saveYourselfRequest;
    cb->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    cb->save_yourself_done.callback = saveYourselfDone;
    cb->close_connection.callback = closeConnection;
    cb->set_properties.callback = setProperties;
    cb->delete_properties.callback = deleteProperties;
    cb->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
        | SmsGetPropertiesProcMask;
    return 1;
}

// Without this handler the library's default I/O error handling would run; with it, failures
// surface as an IceProcessMessages status that the main loop handles through closeIce.
void ignoreIoError(IceConn) {}

// A cookie for ICE and for XSMP on every address, kept here and written for the client.
bool writeAuthority(const char *path, int count, IceListenObj *listeners)
{
    // Mode 0600 with truncation, so only the owner can read the cookies and no stale entries
    // remain.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FILE *file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file)
        return false;
    // The same cookies go to the file and to IceSetPaAuthData, so a client reading AUTHFILE
    // presents exactly what the server checks.
    std::vector<IceAuthDataEntry> entries;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        char *address = IceGetListenConnectionString(listeners[i]);
        for (const char *protocol : {"ICE", "XSMP"}) {
            char *cookie = IceGenerateMagicCookie(16);
            IceAuthDataEntry data{const_cast<char *>(protocol), address, const_cast<char *>("MIT-MAGIC-COOKIE-1"),
                                  16, cookie};
            entries.push_back(data);
            IceAuthFileEntry entry{const_cast<char *>(protocol), 0, nullptr, address,
                                   const_cast<char *>("MIT-MAGIC-COOKIE-1"), 16, cookie};
            // ok only accumulates failures; the remaining entries are still written after one
            // fails.
            ok = IceWriteAuthFileEntry(file, &entry) && ok;
        }
    }
    IceSetPaAuthData(static_cast<int>(entries.size()), entries.data());
    return std::fclose(file) == 0 && ok;
}

// Each round re-arms every client: shutdown True, save both global and local, fast False.
void saveYourself(bool interact)
{
    note(interact ? "save-yourself interact=any" : "save-yourself interact=none");
    for (Client &c : g_clients) {
        c.cancelled = false;
        SmsSaveYourself(c.sms, SmSaveBoth, True, interact ? SmInteractStyleAny : SmInteractStyleNone, False);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Wrong argument count exits 2; setup failures exit 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LOG AUTHFILE\n", argv[0]);
        return 2;
    }
    g_log = std::fopen(argv[1], "a");
    if (!g_log || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
    ::sigaction(SIGUSR2, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    IceSetIOErrorHandler(ignoreIoError);
    char error[256] = {};
    if (!SmsInitialize("quorvane-tests", "1", newClient, nullptr, nullptr, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    // The local socket alone: no port on the network.
    _IceTransNoListen("tcp");
    int count = 0;
    IceListenObj *listeners = nullptr;
    // Zero listeners counts as failure even when the call succeeds.
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    if (!writeAuthority(argv[2], count, listeners)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    // The combined address of all listeners, which the client takes as its SESSION_MANAGER value.
    char *address = IceComposeNetworkIdList(count, listeners);
    std::printf("SESSION_MANAGER=%s\n", address);
    std::fflush(stdout);
    std::free(address);

    bool ending = false;
    while (!ending) {
        // Rebuilt each round in a fixed order (pipe, listeners, pending, accepted), and the index
        // at walks the results in that same order.
        std::vector<pollfd> fds;
        fds.push_back({g_signalPipe[0], POLLIN, 0});
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        // Snapshots, because the loops below change g_pending and g_accepted while the poll
        // entries must keep matching the old lists.
        const std::vector<IceConn> pending = g_pending;
        const std::vector<IceConn> accepted = g_accepted;
        for (IceConn ice : pending)
            fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
        for (IceConn ice : accepted)
            fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
        // A signal can make poll fail with EINTR; the loop starts over and finds the pipe byte on
        // the next round.
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        std::size_t at = 0;
        if (fds[at++].revents & POLLIN) {
            char byte;
            // Drains every queued byte, so several signals in one round are handled in order; a
            // 't' still lets the bytes after it run.
            while (::read(g_signalPipe[0], &byte, 1) == 1) {
                if (byte == 't')
                    ending = true;
                else
                    saveYourself(byte == 'a');
            }
        }
        for (int i = 0; i < count; ++i, ++at) {
            if (!(fds[at].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            // New connections are not polled until the next round, when the fd list is rebuilt.
            if (IceConn ice = IceAcceptConnection(listeners[i], &status))
                g_pending.push_back(ice);
        }
        // Connections still negotiating ICE, then the accepted ones' messages.
        for (IceConn ice : pending) {
            // Hang-ups and errors also trigger processing, so a dead connection settles its status
            // and leaves the list.
            if (!(fds[at++].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            IceProcessMessages(ice, nullptr, nullptr);
            const IceConnectStatus status = IceConnectionStatus(ice);
            if (status == IceConnectPending)
                continue;
            g_pending.erase(std::find(g_pending.begin(), g_pending.end(), ice));
            if (status == IceConnectAccepted)
                g_accepted.push_back(ice);
            else
                IceCloseConnection(ice);
        }
        for (IceConn ice : accepted) {
            if (!(fds[at++].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // The closing check comes first, because after a goodbye the connection is closed
            // whatever the status says.
            const IceProcessMessagesStatus status = IceProcessMessages(ice, nullptr, nullptr);
            const auto closing = std::find(g_closing.begin(), g_closing.end(), ice);
            if (closing != g_closing.end()) {
                g_closing.erase(closing);
                closeIce(ice);
            } else if (status != IceProcessMessagesSuccess) {
                closeIce(ice);
            }
        }
    }
    // Closing the listeners takes their sockets away.
    IceFreeListenObjs(count, listeners);
    return 0;
}
