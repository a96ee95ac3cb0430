// Fuzz target for the print service's answer reader: any bytes are parsed
// as an answer and every element the client asks for is looked up, without
// crashing, hanging or leaking.
#include "sharing/clsOrvanto.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    pugi::xml_document answer;
    (void)ParseOrvantoAnswer(answer, text);
    for (const char *name : {"BeginPartnerSession", "SessionID", "GetUserID", "UserID", "MerchantID",
             "AddImagesToCart", "AutoLoginURL", "EndSession", "Status", "UploadFile", "ImageID"})
        (void)OrvantoAnswerText(answer, name);
    return 0;
}
