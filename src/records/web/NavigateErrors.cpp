/*
 * Turns a web-engine load error into a status code, and a status code into status-bar text.
 * statusCode passes an HTTP status through unchanged and drops an aborted load. Any other engine
 * number is looked up in kEngineCodes, then in byRange's numeric bands, then by its error domain.
 * textOf looks the code up in kTable, which uses the same inet values, so a code kTable holds
 * yields its text and panel. Others, such as HTTP 500, yield nothing.
 */
#include "NavigateErrors.h"

#include <cstdint>

namespace NavigateErrors {

namespace {

using WebEngineBackend::ErrorDomain;

// 0x800C00xx as the signed 32-bit number the status code carries.
constexpr int inet(std::uint32_t hex)
{
    // Reads the unsigned bit pattern as a signed 32-bit int, so the constants compare equal to
    // codes held in an int: 0x800C0002 (2148270082) becomes 2148270082 - 4294967296 = -2146697214.
    return static_cast<int>(static_cast<std::int32_t>(hex));
}

constexpr int InvalidUrl = inet(0x800C0002);
constexpr int NoSession = inet(0x800C0003);
constexpr int CannotConnect = inet(0x800C0004);
constexpr int ResourceNotFound = inet(0x800C0005);
constexpr int ObjectNotFound = inet(0x800C0006);
constexpr int DataNotAvailable = inet(0x800C0007);
constexpr int DownloadFailure = inet(0x800C0008);
constexpr int AuthenticationRequired = inet(0x800C0009);
constexpr int Timeout = inet(0x800C000B);
constexpr int InvalidRequest = inet(0x800C000C);
constexpr int UnknownProtocol = inet(0x800C000D);
constexpr int SecurityProblem = inet(0x800C000E);
constexpr int RedirectFailed = inet(0x800C0014);
constexpr int DownloadDeclined = inet(0x800C0100);

// The network stack's error numbers and the status each stands for.
struct EngineCode
{
    // The engine's error number, negative like the bands byRange tests.
    int code;
    int status;
};
// This list is searched before byRange, so an entry here overrides its band: -105 lies in the
// -100..-199 band (CannotConnect) but gets ResourceNotFound here.
constexpr EngineCode kEngineCodes[] = {
    {-2, DownloadFailure},          // FAILED
    {-6, ObjectNotFound},           // FILE_NOT_FOUND
    {-7, Timeout},                  // TIMED_OUT
    {-10, DownloadDeclined},        // ACCESS_DENIED
    {-20, DownloadDeclined},        // BLOCKED_BY_CLIENT
    {-21, NoSession},               // NETWORK_CHANGED
    {-22, DownloadDeclined},        // BLOCKED_BY_ADMINISTRATOR
    {-27, DownloadDeclined},        // BLOCKED_BY_RESPONSE
    {-100, DownloadFailure},        // CONNECTION_CLOSED
    {-101, DownloadFailure},        // CONNECTION_RESET
    {-102, CannotConnect},          // CONNECTION_REFUSED
    {-103, CannotConnect},          // CONNECTION_ABORTED
    {-104, CannotConnect},          // CONNECTION_FAILED
    {-105, ResourceNotFound},       // NAME_NOT_RESOLVED
    {-106, NoSession},              // INTERNET_DISCONNECTED
    {-107, SecurityProblem},        // SSL_PROTOCOL_ERROR
    {-108, InvalidUrl},             // ADDRESS_INVALID
    {-109, CannotConnect},          // ADDRESS_UNREACHABLE
    {-111, CannotConnect},          // TUNNEL_CONNECTION_FAILED
    {-113, SecurityProblem},        // SSL_VERSION_OR_CIPHER_MISMATCH
    {-115, AuthenticationRequired}, // PROXY_AUTH_UNSUPPORTED
    {-118, Timeout},                // CONNECTION_TIMED_OUT
    {-127, AuthenticationRequired}, // PROXY_AUTH_REQUESTED
    {-130, CannotConnect},          // PROXY_CONNECTION_FAILED
    {-137, ResourceNotFound},       // NAME_RESOLUTION_FAILED
    {-138, DownloadDeclined},       // NETWORK_ACCESS_DENIED
    {-300, InvalidUrl},             // INVALID_URL
    {-301, UnknownProtocol},        // DISALLOWED_URL_SCHEME
    {-302, UnknownProtocol},        // UNKNOWN_URL_SCHEME
    {-303, RedirectFailed},         // INVALID_REDIRECT
    {-310, RedirectFailed},         // TOO_MANY_REDIRECTS
    {-311, RedirectFailed},         // UNSAFE_REDIRECT
    {-312, InvalidRequest},         // UNSAFE_PORT
    {-322, InvalidRequest},         // METHOD_NOT_SUPPORTED
    {-323, AuthenticationRequired}, // UNEXPECTED_PROXY_AUTH
    {-338, AuthenticationRequired}, // INVALID_AUTH_CREDENTIALS
    {-339, AuthenticationRequired}, // UNSUPPORTED_AUTH_SCHEME
    {-341, AuthenticationRequired}, // MALFORMED_IDENTITY
    {-400, DataNotAvailable},       // CACHE_MISS
    {-501, SecurityProblem},        // INSECURE_RESPONSE
};

// The rest by the network stack's ranges of numbers, then by the engine's domain.
int byRange(ErrorDomain domain, int code)
{
    // Each band includes its upper end and excludes its lower one, so -100 through -199 is one
    // band: -150 gives CannotConnect, and -200 starts the next band.
    if (code <= -100 && code > -200)
        return CannotConnect;
    if (code <= -200 && code > -300)
        return SecurityProblem;
    if (code <= -300 && code > -400)
        return DownloadFailure;
    if (code <= -400 && code > -500)
        return DataNotAvailable;
    if (code <= -500 && code > -600)
        return SecurityProblem;
    // Codes from -600 to -799, and codes above -100, match no band and go by domain below.
    if (code <= -800 && code > -900)
        return ResourceNotFound;
    // The domain decides only for codes outside every band: -15 with the Dns domain gives
    // ResourceNotFound, and any domain not named here gives DownloadFailure.
    switch (domain) {
    case ErrorDomain::Certificate: return SecurityProblem;
    case ErrorDomain::Dns: return ResourceNotFound;
    case ErrorDomain::Connection: return CannotConnect;
    default: return DownloadFailure;
    }
}

struct Row
{
    int code;
    // The status-bar panel that shows the text; textOf copies it into Text::panel.
    int panel;
    const char *text;
};
// Looked up by exact code; only the last row, the HTTP page-not-found status, goes to panel 2.
const Row kTable[] = {
    {inet(0x800C0002), 1, "URL string is not valid"},
    {inet(0x800C0003), 1, "No session found"},
    {inet(0x800C0004), 1, "Unable to connect to server"},
    {inet(0x800C0005), 1, "Requested resource Is Not found"},
    {inet(0x800C0006), 1, "Requested object Is Not found"},
    {inet(0x800C0007), 1, "Requested Data Is Not available"},
    {inet(0x800C0008), 1, "Failure occurred during download"},
    {inet(0x800C0009), 1, "Requested navigation requires authentication"},
    {inet(0x800C000A), 1, "Required Not media Or valid"},
    {inet(0x800C000B), 1, "Connection timed out"},
    {inet(0x800C000C), 1, "Request is invalid"},
    {inet(0x800C000D), 1, "Protocol is not recognized"},
    {inet(0x800C000E), 1, "Navigation request has encountered a security issue"},
    {inet(0x800C000F), 1, "Unable to load data from the server"},
    {inet(0x800C0010), 1, "Unable to create an instance of the object"},
    {inet(0x800C0014), 1, "Attempt to redirect the navigation failed"},
    {inet(0x800C0015), 1, "Navigation redirected to a directory"},
    {inet(0x800C0016), 1, "Unable to lock request with the server"},
    {inet(0x800C0017), 1, "Reissue request with extended binding"},
    {inet(0x800C0018), 1, "Binding is terminated"},
    {inet(0x800C0100), 1, "Permission to download is declined"},
    {inet(0x800C0200), 1, "Result is dispatched"},
    {inet(0x800C0300), 1, "Cannot replace a protected System File Protection (SFP) file"},
    {NotFound, 2, "404 - Requested Data Is Not available"},
};

} // namespace

std::optional<int> statusCode(ErrorDomain domain, int engineCode)
{
    // An HTTP status already is a status code, so it is returned unchanged; 404 reaches kTable's
    // NotFound row this way.
    if (domain == ErrorDomain::HttpStatus)
        return engineCode;
    // Checked before the lookups, so -3 never reaches byRange, whose domain switch would otherwise
    // give it a status.
    if (engineCode == -3) // ABORTED: the user stopped the load, or a new one replaced it
        return std::nullopt;
    for (const EngineCode &e : kEngineCodes) {
        if (e.code == engineCode)
            return e.status;
    }
    // Every engine code not handled above still gets a status, because byRange ends in a domain
    // switch with a default.
    return byRange(domain, engineCode);
}

std::optional<Text> textOf(int statusCode)
{
    // The texts are stored as Latin-1 literals and become a QString only for the row that is
    // found.
    for (const Row &r : kTable) {
        if (r.code == statusCode)
            return Text{r.panel, QString::fromLatin1(r.text)};
    }
    return std::nullopt;
}

} // namespace NavigateErrors
