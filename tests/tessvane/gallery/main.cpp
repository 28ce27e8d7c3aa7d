// tessvane-gallery [--data FOLDER] [--language ChineseS|ChineseT|EnglishUS]
// FOLDER is Tessvane's program folder (the one holding RoruZiza/); the language picks its text file.
#include "GalleryWindow.h"

#include "platform/WidgetPrompt.h"
#include "platform/kovalin/LangText.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({"data", "Tessvane's program folder.", "folder",
                    QCoreApplication::applicationDirPath() + "/../bin/tessvane"});
    args.addOption({"language", "ChineseS, ChineseT or EnglishUS.", "name", "ChineseS"});
    args.process(app);
    const QString language = args.value("language");
    const QString file = language == "ChineseT"    ? "chinese_T.ini"
                         : language == "EnglishUS" ? "english_US.ini"
                                                   : "Default.ini";
    const QString path = args.value("data") + "/RoruZiza/" + file;
    if (!QFileInfo::exists(path))
        std::fprintf(stderr, "language file %s not found: the texts read \"Not found\"\n", qPrintable(path));
    kovalin::SetLanguageTextFile(path);
    platform::InstallWidgetPromptHandler();
    CGalleryWindow window;
    window.show();
    return app.exec();
}
