#pragma once
// The drive's automatic current-loop tuning without its page: the response level (the drive holds
// 99 minus it in 0x1E16), the checks and writes of the start, the 50 ms worker that waits for
// 0x2010 to read 0, and the result. While a tuning runs the program-wide flag is set.
#include "identify/kovalin/IdentifyKit.h"

#include <QString>

namespace kovalin {

class CCurrentLoopTune
{
public:
    static constexpr int kMaxLevel = 99;
    enum class Lamp
    {
        Idle,    // LightYellow to DarkOrange, OrangeRed frame
        Running, // the idle colours, blinking
        Success, // LightYellow to DarkGreen
        Failure  // LightYellow to DarkRed
    };

    explicit CCurrentLoopTune(MotionEnv env);
    virtual ~CCurrentLoopTune();

    // Opening: the level from 0x1E16 (kept when the read fails).
    void Open();
    // "-" and "+": one step inside [0, 99]; TRUE when the level changed.
    BOOL LevelDown();
    BOOL LevelUp();
    // The start sequence; TRUE when the tuning runs.
    BOOL Start();
    // WM_IDENTIFY_RESULT.
    void OnResult(int code);
    // The page goes: the worker stops, the flag is cleared when this page set it.
    void Destroy();

    bool IsRunning() const { return m_bRunning; }
    int m_nLevel = 0;

    // What the page shows.
    Lamp m_lamp = Lamp::Idle;
    bool m_bLampShown = false;
    bool m_bStartEnabled = true;
    bool m_bResultShown = true;
    QString m_strResult;

protected:
    // After the access code: whether the drive may be tuned now (the pole identification done, and
    // for a linear motor with the Hall method a jog made); FALSE with its message.
    virtual BOOL CheckBeforeTuning();
    // The drive's identification level register (99 minus the level shown).
    virtual BOOL WriteLevelRegister(UINT value);
    virtual BOOL ReadLevelRegister(UINT* value);
    MotionEnv m_env;

private:
    int WorkerCycle();
    void Finish();

    CIdentifyWorker m_worker;
    bool m_bRunning = false;
};

} // namespace kovalin
