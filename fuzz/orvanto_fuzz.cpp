// Fuzz target for the print service's answer reader: any bytes are judged and
// parsed as an answer, as a form answer (any root) and as an upload's SOAP
// envelope, and every element the client asks for is looked up, without
// crashing, hanging or leaking. Only a 2xx status lets an answer through.
#include "sharing/clsOrvanto.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    pugi::xml_document answer;
    for (const QStringView root : {QStringView(), QStringView(u"Envelope")}) {
        const bool parsed = ParseOrvantoAnswer(answer, 200, text, root);
        if (!parsed && answer.first_child())
            std::abort(); // a refused answer leaves nothing behind to read
        for (const char *name : {"BeginPartnerSession", "SessionID", "GetUserID", "UserID", "MerchantID",
                 "AddImagesToCart", "AutoLoginURL", "EndSession", "Status", "UploadFile", "ImageID"})
            (void)OrvantoAnswerText(answer, name);
    }
    // A refused, failed or redirected request's body is never an answer.
    for (const int status : {0, 302, 401, 503}) {
        if (ParseOrvantoAnswer(answer, status, text, {}) || answer.first_child())
            std::abort();
    }
    return 0;
}
