// SPDX-License-Identifier: MIT
#include "formats/LegacyCodePage.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

// Maps locale names to Windows code pages through a table of expected answers. An encoding suffix
// such as ".UTF-8" may be present or absent, and C, POSIX, an empty name and a language without a
// page of its own here, such as hi_IN, all come out as 1252.
TEST(LegacyCodePageOf, TheLanguageAndWhereItMattersTheTerritoryOrScriptDecide)
{
    // Serbian gives 1251 but 1250 with "@latin", and Chinese gives 936 for CN and SG but 950 for
    // TW and HK, so the language alone is not enough.
    const struct {
        const char* locale;
        int codePage;
    } cases[] = {
        {"en_US.UTF-8", 1252},
        {"de_DE.utf8", 1252},
        {"pt_BR", 1252},
        {"ru_RU.UTF-8", 1251},
        {"uk_UA.UTF-8", 1251},
        {"sr_RS.UTF-8", 1251},
        {"sr_RS.UTF-8@latin", 1250},
        {"pl_PL.UTF-8", 1250},
        {"el_GR.UTF-8", 1253},
        {"tr_TR.UTF-8", 1254},
        {"az_AZ.UTF-8", 1254},
        {"he_IL.UTF-8", 1255},
        {"fa_IR.UTF-8", 1256},
        {"lt_LT.UTF-8", 1257},
        {"vi_VN.UTF-8", 1258},
        {"th_TH.UTF-8", 874},
        {"ja_JP.UTF-8", 932},
        {"zh_CN.UTF-8", 936},
        {"zh_SG.UTF-8", 936},
        {"ko_KR.UTF-8", 949},
        {"zh_TW.UTF-8", 950},
        {"zh_HK.UTF-8", 950},
        {"C.UTF-8", 1252},
        {"C", 1252},
        {"POSIX", 1252},
        {"hi_IN.UTF-8", 1252},
        {"", 1252},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegacyCodePageOf(c.locale), c.codePage) << c.locale;
}

}  // namespace
}  // namespace notaline
