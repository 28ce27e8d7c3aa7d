// tessvane-gallery [--data FOLDER] [--language ChineseS|ChineseT|EnglishUS]
// FOLDER is Tessvane's program folder (the one holding RoruZiza/); the language picks its text file.
#include "GalleryWindow.h"

#include "platform/WidgetPrompt.h"
#include "platform/tessvane/LangText.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    // Has to exist before the options are declared, because applicationDirPath needs the
    // application object, as do the widgets made later.
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({"data", "Tessvane's program folder.", "folder",
                    QCoreApplication::applicationDirPath() + "/../bin/tessvane"});
    args.addOption({"language", "ChineseS, ChineseT or EnglishUS.", "name", "ChineseS"});
    // Ends the process itself on --help or an option it does not know, so the code below sees only
    // parsed arguments.
    args.process(app);
    QString file;
    int languageId = 0;
    if (!tessvane::LanguageFileOf(args.value("language"), &file, &languageId)) {
        std::fprintf(stderr, "unknown language %s: ChineseS, ChineseT or EnglishUS\n",
                     qPrintable(args.value("language")));
        return 2;
    }
    const QString path = args.value("data") + "/" + file;
    // A missing file is reported but does not stop the start: the gallery still opens.
    if (!QFileInfo::exists(path))
        std::fprintf(stderr, "language file %s not found: the texts read \"Not found\"\n", qPrintable(path));
    platform::SetLanguageTextFile(path);
    // Installed before the window is built, so the handler is already there for its constructor.
    platform::InstallWidgetPromptHandler();
    CGalleryWindow window;
    window.show();
    return app.exec();
}
