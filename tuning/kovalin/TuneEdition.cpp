#include "tuning/kovalin/TuneEdition.h"

#include "platform/kovalin/LangText.h"

namespace kovalin {

MotionEnv TuneWindowEnv(const TuneEdition* edition, const std::optional<MotionEnv>& given, QWidget* owner,
                        platform::HWND receiver)
{
    MotionEnv env = given                            ? *given
                    : edition && edition->programEnv ? edition->programEnv(owner, receiver)
                                                     : MotionEnv::ForProgram(owner, receiver);
    if (!env.owner)
        env.owner = owner;
    return env;
}

QString TuneTr(const TuneEdition* edition, const char* zh, const char* en)
{
    return edition && edition->chineseOnly ? QString::fromUtf8(zh) : Tr(zh, en);
}

QString TuneText(const TuneEdition* edition, UINT id)
{
    return edition && edition->chineseOnly ? LoadResString(id, LANG_CHINESE_SIMPLIFIED) : LoadResString(id);
}

} // namespace kovalin
