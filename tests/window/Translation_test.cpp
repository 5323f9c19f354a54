// SPDX-License-Identifier: MIT
// The window in each of its languages: the translation is found for the
// user's language, and the bottom bar holds every translated caption whole.
#include "window/Translation.h"

#include "BottomBar.h"
#include "TestApplication.h"
#include "save/SavePhotos.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/TranslatedLanguages.h"
#include "window/EditorWindow.h"
#include "window/SaveNotices.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace notaline {
namespace {

constexpr SaveNotice EverySaveNotice[] = {SaveNotice::DateNotKept,       SaveNotice::ReadOnlyNotKept,
                                          SaveNotice::AttributesNotKept, SaveNotice::InodeFlagsNotKept,
                                          SaveNotice::AclNotKept,        SaveNotice::AclNotKeptGroupNarrowed,
                                          SaveNotice::OldBackupKept};

const auto* const applicationEnvironment = ::testing::AddGlobalTestEnvironment(new test::TestApplication);

const QString QmFolder = QStringLiteral(NOTALINE_QM_DIR);

class TranslationTest : public ::testing::Test {
protected:
    std::unique_ptr<EditorWindow> Start()
    {
        return std::make_unique<EditorWindow>(std::vector<std::string>{},
                                              WindowServices{.ShowError = [](QWidget*, const QString&) {},
                                                             .ShowReport = [](QWidget*, const QString&) {},
                                                             .CtrlKeyHeld = [] { return false; }});
    }

    test::TempDir dir;
    test::ScopedEnvironment configHome{"XDG_CONFIG_HOME", dir.path().string()};
};

TEST_F(TranslationTest, EveryLanguageIsFoundAndFitsTheBottomBar)
{
    const std::vector<std::string> languages = test::TranslatedLanguages();
    ASSERT_FALSE(languages.empty());
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        const Translation translation({language}, QmFolder);
        ASSERT_EQ(translation.Language(), language);
        auto form = Start();
        EXPECT_NE(form->SaveButton->text(), QStringLiteral("Save"));
        test::ExpectBottomBarCaptionsWhole(*form);
        // Every notice after a save is translated.
        for (const SaveNotice notice : EverySaveNotice)
            EXPECT_NE(TranslatedSaveNotice(notice), QString::fromStdString(NoticeText(notice)));
    }
    // Without a translation the window says them as notaline-cli does.
    for (const SaveNotice notice : EverySaveNotice)
        EXPECT_EQ(TranslatedSaveNotice(notice), QString::fromStdString(NoticeText(notice)));
}

TEST_F(TranslationTest, TheFirstTranslatedLanguageIsTakenAndEnglishIsTheProgramsOwn)
{
    const struct {
        std::vector<std::string> languages;
        std::string taken;
        const char* save;
    } cases[] = {
        {{}, "", "Save"},                         // English, the C locale
        {{"pt_PT", "pt", "xx"}, "", "Save"},      // none translated: not Brazilian for Portugal
        {{"de_AT", "fr"}, "de_AT", "Speichern"},  // a country's variant takes its language's
        {{"zh_TW", "ja_JP"}, "ja_JP", "保存"},    // not Simplified Chinese for Traditional
        {{"pt_BR"}, "pt_BR", "Salvar"},
    };
    for (const auto& c : cases) {
        const Translation translation(c.languages, QmFolder);
        EXPECT_EQ(translation.Language(), c.taken);
        EXPECT_EQ(Start()->SaveButton->text(), QString::fromUtf8(c.save)) << c.taken;
    }
    // Gone with the translation.
    EXPECT_EQ(Start()->ShowImageBox->text(), QStringLiteral("Show image"));
}

}  // namespace
}  // namespace notaline
