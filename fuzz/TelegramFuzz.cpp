// Telegram.dat (XML): any file loads or leaves the table empty, every telegram is found under its
// name, every cell text can be asked for, and loading the same file again adds no telegram.
#include "fuzz/FuzzSupport.h"
#include "shell/kovalin/Telegram.h"

using namespace kovalin;

namespace {

int CountWords(const CTelegramTable& table)
{
    int n = 0;
    for (int i = 0; i < table.GetCount(); ++i) {
        const CDatagram* t = table.GetAt(i);
        KV_FUZZ_CHECK(table.Find(t->m_strName) == t);
        for (const auto* words : {&t->m_SendWords, &t->m_ReceiveWords}) {
            for (int w = 0; w < words->GetCount(); ++w) {
                const CControlWord* word = words->GetAt(w);
                KV_FUZZ_CHECK(word->m_strCode == word->m_strCode.toUpper());
                for (int r = 0; r <= word->m_Bits.GetCount() + 1; ++r)
                    for (int c = 0; c < 3; ++c)
                        (void)TelegramCellText(*word, r, c);
                ++n;
            }
        }
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = kvfuzz::Bytes(data, size);
    CTelegramTable table;
    const BOOL loaded = table.ParseTelegrams(bytes);
    KV_FUZZ_CHECK(loaded || table.GetCount() == 0);
    const int telegrams = table.GetCount();
    const int words = CountWords(table);
    // A second load of the same file updates in place.
    KV_FUZZ_CHECK(table.ParseTelegrams(bytes) == loaded);
    KV_FUZZ_CHECK(table.GetCount() == telegrams);
    KV_FUZZ_CHECK(CountWords(table) == words);
    return 0;
}
