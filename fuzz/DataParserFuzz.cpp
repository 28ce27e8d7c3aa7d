// The link's byte buffer: typed reads over any bytes never pass the end, a read that does not fit
// leaves the position where it was, and what is appended reads back as it was written.
#include "fuzz/FuzzSupport.h"
#include "link/kovalin/DataParser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

using namespace kovalin;

namespace {

// A typed read: on success the position moves by exactly `width`, on failure not at all.
template <class T> void CheckRead(CDataParser& p, BOOL (CDataParser::*get)(T*), DWORD width)
{
    // Both are taken before the read, since the checks compare the position afterwards with where
    // it stood and with the bytes then left.
    const DWORD pos = p.GetReadPosition(), len = p.GetLength();
    T v{};
    if ((p.*get)(&v)) {
        // The order matters: the subtraction is unsigned, so a position beyond the end would wrap
        // to a huge remainder if pos <= len were not tested first. With pos 10 and len 12, two
        // bytes are left, so a 4-byte read that reported success would fail here.
        KV_FUZZ_CHECK(pos <= len && len - pos >= width && p.GetReadPosition() == pos + width);
    } else {
        KV_FUZZ_CHECK(p.GetReadPosition() == pos);
        // A refusal needs a cause: a read that fails although enough bytes remain is as much an
        // error as one that overruns.
        KV_FUZZ_CHECK(pos > len || len - pos < width || width == 0);
    }
}

// Appends, then reads from where the append started: the value comes back.
template <class T>
void RoundTrip(CDataParser& p, BOOL (CDataParser::*put)(T), BOOL (CDataParser::*get)(T*), T v)
{
    // The value is expected at the old end of the buffer, wherever the read position happens to
    // be.
    const DWORD start = p.GetLength();
    KV_FUZZ_CHECK((p.*put)(v));
    KV_FUZZ_CHECK(p.GetLength() == start + sizeof(T));
    // Earlier steps may have left the position anywhere, even past the end, so it is set to the
    // appended value explicitly.
    p.SetReadPosition(start);
    T back{};
    KV_FUZZ_CHECK((p.*get)(&back));
    KV_FUZZ_CHECK(std::memcmp(&back, &v, sizeof v) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // Declared before the parser and so destroyed after it, which keeps the bytes valid for as
    // long as the parser could refer to them. The vector is shorter than asked for when the input
    // runs out.
    const std::vector<BYTE> attached = in.ConsumeBytes<BYTE>(in.ConsumeIntegralInRange<std::size_t>(0, 512));
    CDataParser p;
    // Without this step the parser starts with nothing attached; with it, later appends land
    // behind the attached bytes.
    if (in.ConsumeBool())
        p.Attach(attached.empty() ? nullptr : attached.data(), static_cast<DWORD>(attached.size()));
    // Choosing the case takes at least one byte of input, so the loop ends even when the chosen
    // step consumes nothing itself.
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 15)) {
        case 0:
            CheckRead<DWORD>(p, &CDataParser::GetDWord, 4);
            break;
        case 1:
            CheckRead<WORD>(p, &CDataParser::GetWord, 2);
            break;
        case 2:
            CheckRead<BYTE>(p, &CDataParser::GetByte, 1);
            break;
        case 3:
            CheckRead<std::int64_t>(p, &CDataParser::GetInt64, 8);
            break;
        case 4:
            CheckRead<double>(p, &CDataParser::GetDouble, 8);
            break;
        case 5:
            CheckRead<TimeRecord>(p, &CDataParser::GetTime, 16);
            break;
        case 6: {
            const DWORD pos = p.GetReadPosition();
            QString s;
            // A string that reads takes at least four bytes, even when its text is empty, and must
            // end within the buffer. A refused one leaves the position alone.
            if (!p.GetString(&s))
                KV_FUZZ_CHECK(p.GetReadPosition() == pos);
            else
                KV_FUZZ_CHECK(p.GetReadPosition() >= pos + 4 && p.GetReadPosition() <= p.GetLength());
            break;
        }
        case 7: {
            const DWORD count = in.ConsumeIntegralInRange<DWORD>(0, 600);
            // One spare byte keeps data() a real pointer when count is 0. Counts go up to 600
            // while at most 512 bytes are attached, so over-long reads do occur: 600 from position
            // 0 of 512 must fail and leave the position at 0.
            std::vector<BYTE> out(count + 1);
            const DWORD pos = p.GetReadPosition(), len = p.GetLength();
            const BOOL ok = p.GetBytes(out.data(), count);
            KV_FUZZ_CHECK(ok ? p.GetReadPosition() == pos + count : p.GetReadPosition() == pos);
            KV_FUZZ_CHECK(!ok || (pos <= len && count <= len - pos));
            break;
        }
        case 8:
            // Up to 8 past the end is asked for, so that reads starting outside the buffer are
            // tried too.
            p.SetReadPosition(in.ConsumeIntegralInRange<DWORD>(0, p.GetLength() + 8));
            break;
        case 9:
            p.Clear();
            break;
        case 10:
            RoundTrip<DWORD>(p, &CDataParser::PutDWord, &CDataParser::GetDWord, in.ConsumeIntegral<DWORD>());
            break;
        case 11:
            RoundTrip<WORD>(p, &CDataParser::PutWord, &CDataParser::GetWord, in.ConsumeIntegral<WORD>());
            break;
        case 12:
            RoundTrip<std::int64_t>(p, &CDataParser::PutInt64, &CDataParser::GetInt64,
                                    in.ConsumeIntegral<std::int64_t>());
            break;
        case 13: {
            const std::vector<BYTE> bytes =
                in.ConsumeBytes<BYTE>(in.ConsumeIntegralInRange<std::size_t>(0, 64));
            const DWORD start = p.GetLength();
            const BOOL ok =
                p.PutBytes(bytes.empty() ? nullptr : bytes.data(), static_cast<DWORD>(bytes.size()));
            // An empty append reports FALSE and leaves the length as it was; any other must report
            // exactly TRUE.
            KV_FUZZ_CHECK(ok == (bytes.empty() ? FALSE : TRUE));
            KV_FUZZ_CHECK(p.GetLength() == start + bytes.size());
            if (ok) {
                std::vector<BYTE> back(bytes.size());
                p.SetReadPosition(start);
                KV_FUZZ_CHECK(p.GetBytes(back.data(), static_cast<DWORD>(back.size())) && back == bytes);
            }
            break;
        }
        case 14: {
            const std::string raw = in.ConsumeRandomLengthString(32);
            const QString text = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
            const DWORD start = p.GetLength();
            // PutString may refuse, and then nothing is checked. Otherwise GetString must consume
            // exactly what was appended; the text itself is not compared.
            if (p.PutString(text)) {
                p.SetReadPosition(start);
                QString back;
                KV_FUZZ_CHECK(p.GetString(&back));
                KV_FUZZ_CHECK(p.GetReadPosition() == p.GetLength());
            }
            break;
        }
        case 15: {
            TimeRecord t{};
            // Once the input is used up the remaining words become 0, which is still a valid
            // record to write and read back.
            for (WORD& w : t)
                w = in.ConsumeIntegral<WORD>();
            const DWORD start = p.GetLength();
            KV_FUZZ_CHECK(p.PutTime(t));
            p.SetReadPosition(start);
            TimeRecord back{};
            KV_FUZZ_CHECK(p.GetTime(&back) && back == t);
            break;
        }
        }
    }
    return 0;
}
