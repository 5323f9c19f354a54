// SPDX-License-Identifier: MIT
// Every window translation is whole and keeps what the program fills in or
// the keyboard reaches: a text left unfinished shows in English, a lost
// placeholder drops a file's name from a message, a lost accelerator takes
// away a key.
#include "support/TranslatedLanguages.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString Folder = QStringLiteral(NOTALINE_TRANSLATIONS_DIR);

struct Message {
    QString Context;
    QString Source;
    QString Type;              // the translation's type: unfinished, obsolete, vanished or none
    QStringList Translations;  // one, or one per plural form
};

std::vector<Message> ReadMessages(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    QString context;
    bool plural = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            messages.push_back({context, {}, {}, {}});
        } else if (name == QLatin1String("source")) {
            messages.back().Source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            messages.back().Type = xml.attributes().value(QLatin1String("type")).toString();
            if (!plural)
                messages.back().Translations.append(xml.readElementText());
        } else if (name == QLatin1String("numerusform")) {
            messages.back().Translations.append(xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// %1 to %99, %L1 and %n, each counted once however often it appears, in
// order: "%1 %2 %n".
std::string Placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?([1-9][0-9]?|n)"));
    QStringList found;
    for (const auto& match : placeholder.globalMatch(text))
        found.append(match.captured());
    found.removeDuplicates();
    found.sort();
    return found.join(QLatin1Char(' ')).toStdString();
}

// An accelerator is a single &; && is a literal ampersand.
int Accelerators(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
            ++i;
        else
            ++count;
    }
    return count;
}

TEST(TranslationFiles, EveryLanguageIsWholeAndKeepsPlaceholdersAndAccelerators)
{
    const std::vector<std::string> languages = notaline::test::TranslatedLanguages();
    ASSERT_FALSE(languages.empty());
    for (const std::string& language : languages) {
        const QString path =
            Folder + QStringLiteral("/notaline_") + QString::fromStdString(language) + QStringLiteral(".ts");
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        for (const Message& message : ReadMessages(path)) {
            const std::string where =
                language + ", " + message.Context.toStdString() + ": \"" + message.Source.toStdString() + "\"";
            EXPECT_TRUE(message.Type.isEmpty()) << where << " is " << message.Type.toStdString();
            ASSERT_FALSE(message.Translations.isEmpty()) << where;
            for (const QString& translation : message.Translations) {
                EXPECT_FALSE(translation.isEmpty()) << where << " has an empty translation";
                EXPECT_EQ(Placeholders(translation), Placeholders(message.Source))
                    << where << " -> \"" << translation.toStdString() << "\"";
                EXPECT_EQ(Accelerators(translation), Accelerators(message.Source))
                    << where << " -> \"" << translation.toStdString() << "\"";
            }
        }
    }
}

}  // namespace
