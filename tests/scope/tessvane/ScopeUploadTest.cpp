// A capture travels from the simulated drive's memory over EtherCAT and decodes: the drive's scope
// capture behind a simulated slave, its passes uploaded block by block as CoE objects by Tessvane's
// link, in-process (byte for byte against the drive's memory) and over a veth pair from the
// ecatsim program; a slave without the capture objects fails the first block with error 0.
#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "scope/kovalin/TriggerSampler.h"
#include "scope/tessvane/SampleDecoding.h"
#include "sim/drive/ScopeCapture.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "sim/ethercat/VethNamespace.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/scope/tessvane/ScopeSlave.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Upload plays one capture through the link and gathers the raw passes with the T, E and K
// registers. CheckDecoded then decodes them and compares each sample with the simulated drive's
// waveform generator. The UploadLine tests run both against slaves in the same process, where the
// drive's memory can be compared as well; the last test talks to a separate program and can judge
// only the decoded values. Both helpers report a failure as text naming the step or sample, which
// the tests print.
extern char** environ;

using namespace tessvane;

namespace {
constexpr int kPoints = 4096;
// A pass is kPoints 16-bit words, 4096 * 2 = 8192 bytes, and this is the number of blocks that
// make it up.
constexpr int kBlocks = kPoints * 2 / kScopeBlockBytes;
const QString kDesc = QStringLiteral("scope line");

// failure names the step that stopped the upload and is empty while ok is true. passes gets a pass
// only once all its blocks are read, so after a failure it still holds the complete ones.
struct Capture
{
    bool ok = false;
    std::string failure;
    std::vector<std::vector<BYTE>> passes;
    UINT T = 0, E = 0, K = 0;
};

// The drive side of a capture of `code` on CH1..CH4 as the capture set-up leaves it, then its
// upload: status 2, each pass selected by 0x3107 and read block by block, 0x3107 back to 0, T, E
// and K.
Capture Upload(CECATMaster& link, BYTE slave, int code, const int addresses[4], UINT pretrigger)
{
    Capture c;
    // Returns a copy of the capture as it stands, with ok still false, so that each step can leave
    // Upload in one statement.
    auto fail = [&c](const std::string& what) {
        c.failure = what;
        return c;
    };
    // Written in this order, with 0x3114 last so that the capture starts with its set-up complete.
    // Two channel addresses share a register, the first in the high byte: 130 and 131 give 0x8283.
    const std::pair<UINT, UINT> setup[] = {{0x310A, UINT(code)},
                                           {0x310C, UINT(addresses[0] << 8 | addresses[1])},
                                           {0x310D, UINT(addresses[2] << 8 | addresses[3])},
                                           {0x3113, pretrigger},
                                           {0x3114, 1}};
    for (const auto& [reg, value] : setup)
        if (!link.WriteReg16(slave, reg, value, 10))
            return fail("set-up write");
    UINT state = 0;
    // 500 polls 10 ms apart give the drive about 5 seconds; the loop ends without a sleep once
    // status 2 is read.
    for (int i = 0; i < 500 && state != 2; ++i) { // the drive's state script runs on real time
        if (!link.ReadReg16(slave, 0x3115, &state, 10))
            return fail("status read");
        if (state != 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (state != 2)
        return fail("no status 2");
    // Codes other than 10 take one pass and never write 0x3107, so they rely on a code 10 upload
    // having put it back to 0.
    const int passes = code == 10 ? 2 : 1;
    BYTE block[kScopeBlockBytes];
    for (int j = 0; j < passes; ++j) {
        if (code == 10 && !link.WriteReg16(slave, 0x3107, UINT(j), 10))
            return fail("0x3107");
        std::vector<BYTE> pass;
        for (int i = 0; i < kBlocks; ++i) {
            if (!link.ReadScopeBlock(slave, WORD(i), block))
                return fail("block " + std::to_string(i) + " of pass " + std::to_string(j));
            pass.insert(pass.end(), block, block + kScopeBlockBytes);
        }
        c.passes.push_back(pass);
    }
    if (code == 10 && !link.WriteReg16(slave, 0x3107, 0, 10))
        return fail("0x3107 back");
    // T comes back from 0x3113, the register that took the pretrigger, so a test can compare it
    // with the value it passed in.
    if (!link.ReadReg16(slave, 0x3113, &c.T, 10) || !link.ReadReg16(slave, 0x3116, &c.E, 10) ||
        !link.ReadReg16(slave, 0x3117, &c.K, 10))
        return fail("result registers");
    c.ok = true;
    return c;
}

// The uploaded capture decodes into the drive's waveforms in chronological order; an empty text
// when it does.
std::string CheckDecoded(const Capture& c, int code, const int addresses[4])
{
    ScopeCaptureParams params;
    params.nType = code;
    for (int k = 0; k < 4; ++k) {
        params.channels[k].nAddress = addresses[k];
        params.channels[k].nSign = 1;
    }
    std::vector<BYTE> bytes;
    // The passes are joined in upload order into one buffer; for code 10 that is 2 * 8192 = 16384
    // bytes.
    for (const auto& p : c.passes)
        bytes.insert(bytes.end(), p.begin(), p.end());
    ScopeSampleStores out;
    DecodeScopeSamples(params, bytes, int(c.E), int(c.T), out);
    const size_t n = bytes.size() / size_t(DecoderLayout(code)->BytesPerSample());
    for (const auto& [slot, width] : sim::ScopeCapture::Layout(uint16_t(code))) {
        // Only slots 2 and 3 (CH3 and CH4) can hold a bit word, and its samples are then looked up
        // in BitWords instead of ChannelValues. Both stores count channels from 1, hence slot + 1.
        const bool bits = slot >= 2 && addresses[slot] < kBitWordAddressLimit;
        const size_t got = bits ? out.BitWords(slot + 1).size() : out.ChannelValues(slot + 1).size();
        // Checked before the loop indexes the store, so that a short decode is reported and not
        // read past its end.
        if (got != n)
            return "slot " + std::to_string(slot) + ": " + std::to_string(got) + " samples";
        for (size_t k = 0; k < n; ++k) {
            std::int32_t want = sim::ScopeCapture::Sample(addresses[slot], int(k), int(n), int(c.T), 3);
            // A two-byte slot carries only the low 16 bits: 0xFFFF is expected as 65535 in a bit
            // word and as -1 in a signed channel.
            if (width == 2)
                want = bits ? std::int32_t(want & 0xFFFF) : std::int16_t(want & 0xFFFF);
            const double value = bits ? double(out.BitWords(slot + 1)[k]) : out.ChannelValues(slot + 1)[k];
            // Bit words are compared unsigned, so a 32-bit one with its top bit set is not
            // expected as a negative number.
            if (value != double(bits ? double(std::uint32_t(want)) : double(want)))
                return "slot " + std::to_string(slot) + " sample " + std::to_string(k);
        }
    }
    return {};
}

struct UploadLine : ::testing::Test
{
    UploadLine() : line(2)
    {
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
        hook = sim::EcatDriveHook::Attach(line.segment.Slave(1));
        capture = sim::AttachScopeCapture(line.segment.Slave(1), *hook, kPoints);
        // Upload's status poll has to outlast the 20 ms given here.
        capture->SetStateScript({{1, std::chrono::milliseconds(20)}});
        // Slave 2 is a drive with the scope registers but without the capture objects.
        tvscopetest::SeedScopeRegisters(line.segment.Slave(2));
        link = std::make_unique<CECATMaster>(kDesc);
        EXPECT_TRUE(link->Open());
    }
    ~UploadLine() override
    {
        // The link goes first, while the simulated adapter it was opened on is still registered.
        link.reset();
        ecat::SetSimulatedAdapters({});
    }
    ecattest::InProcessLine line;
    std::shared_ptr<sim::EcatDriveHook> hook;
    std::shared_ptr<sim::ScopeCapture> capture;
    std::unique_ptr<CECATMaster> link;
};
} // namespace

// The uploads run one after another on the same drive, code 10 first, so the single-pass codes
// after it also depend on 0x3107 being back at 0.
TEST_F(UploadLine, PassesEqualTheDrivesMemoryAndDecode)
{
    struct Case
    {
        int code;
        int addresses[4];
    };
    for (const Case& c : {Case{10, {130, 131, 133, 2}}, Case{0, {134, 135, 1, 2}}, Case{2, {131, 0, 139, 0}},
                          Case{3, {130, 0, 0, 0}}}) {
        const Capture got = Upload(*link, 1, c.code, c.addresses, 300);
        ASSERT_TRUE(got.ok) << "code " << c.code << ": " << got.failure;
        const auto pages = hook->ScopePages();
        ASSERT_EQ(got.passes.size(), c.code == 10 ? 2u : 1u);
        for (size_t j = 0; j < got.passes.size(); ++j) {
            // at() throws for a page the drive did not store, so its presence is asserted first.
            ASSERT_TRUE(pages.count(uint16_t(j)));
            EXPECT_EQ(got.passes[j], pages.at(uint16_t(j))) << "code " << c.code << " pass " << j;
        }
        EXPECT_EQ(got.T, 300u);
        EXPECT_NE(got.E, got.T) << "the memory is a rotated ring";
        EXPECT_EQ(CheckDecoded(got, c.code, c.addresses), "") << "code " << c.code;
    }
    // One record for each of the four cases.
    EXPECT_EQ(capture->Records(), 4);
}

TEST_F(UploadLine, AFailedOrMissingBlockEndsTheUpload)
{
    const int addresses[4] = {130, 131, 133, 134};
    // Pass 0 is read whole and the refusal comes in pass 1. Upload returns at once on it, so
    // LastSdoAbort still holds the code of that block.
    capture->FailBlock(1, 5);
    const Capture failed = Upload(*link, 1, 10, addresses, 0);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.failure, "block 5 of pass 1");
    EXPECT_EQ(ecat::LastSdoAbort(), sim::EcatDriveHook::kAbortRefused);
    capture->ClearFailures();

    // No capture object: the first block fails and the link has no error code to give.
    BYTE block[kScopeBlockBytes];
    EXPECT_FALSE(link->ReadScopeBlock(2, 0, block));
    // 0x06020000 is the CoE abort code for an object that does not exist in the dictionary.
    EXPECT_EQ(ecat::LastSdoAbort(), 0x06020000u);
    EXPECT_EQ(link->GetLastLinkError(), 0);
    // Only the object of block 0 is refused, so the set-up and the status poll still pass and the
    // upload fails on its first block.
    line.segment.Slave(1).AbortObject(kScopeBlockObject, 1, 0x06020000);
    const Capture missing = Upload(*link, 1, 0, addresses, 0);
    EXPECT_EQ(missing.failure, "block 0 of pass 0");
    // The objects are read only.
    const uint8_t b[2] = {1, 2};
    // The next object is used because kScopeBlockObject itself now aborts with another code.
    EXPECT_EQ(ecat::ec_SDOwrite(1, kScopeBlockObject + 1, 1, false, 2, b, kSdoTimeoutUs), 0);
    EXPECT_EQ(ecat::LastSdoAbort(), sim::EcatDriveHook::kAbortReadOnly);
}

// The exit code tells the outcomes apart: 0 decoded, 1 program not started, 2 link never opened, 3
// upload or decoding failed.
TEST(ScopeUploadVeth, EcatsimServesTheCaptureOverRawSockets)
{
    const std::string program = testenv::BinDir().toStdString() + "/ecatsim";
    const auto run = sim::RunInVethNamespace(
        [&](std::FILE* out) {
            const std::string points = std::to_string(kPoints);
            // argv keeps pointers into program and points, so both strings must outlive the
            // posix_spawn call; the closing null ends the list.
            const char* argv[] = {program.c_str(),  "--interface",  sim::kVethSegment,
                                  "--scope-points", points.c_str(), nullptr};
            pid_t pid = 0;
            if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) !=
                0) {
                std::fprintf(out, "cannot start %s\n", program.c_str());
                return 1;
            }
            ecat::SetSimulatedAdapters({{sim::kVethMaster, kDesc.toStdString()}});
            int rc = 2;
            {
                // The inner scope destroys the link before the program gets SIGTERM, so it closes
                // while the slave is still running.
                CECATMaster link(kDesc);
                bool open = false;
                for (int i = 0; i < 100 && !open; ++i) { // until the program is up
                    open = link.Open();
                    if (!open)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                if (open) {
                    const int addresses[4] = {130, 131, 1, 2};
                    const Capture got = Upload(link, 1, 10, addresses, 100);
                    const std::string bad = got.ok ? CheckDecoded(got, 10, addresses) : got.failure;
                    std::fprintf(out, "%s\n", bad.empty() ? "decoded" : bad.c_str());
                    rc = bad.empty() ? 0 : 3;
                }
            }
            ::kill(pid, SIGTERM);
            // Waiting for the program's end leaves no child process behind.
            int status = 0;
            ::waitpid(pid, &status, 0);
            return rc;
        },
        60000);
    if (!run.ran)
        GTEST_SKIP() << run.skipReason;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
