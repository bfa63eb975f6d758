/*
 * Holds the fixed table that ranking_guid searches: one constexpr array of RankingGuidRow, each
 * pairing a lower-case key with its identifier text. The rows hold views of string literals, so
 * they and the span ranking_guid_table returns stay valid for the whole run. Keys must stay lower
 * case, because ranking_guid lower-cases the name before comparing and would never reach a key
 * with an upper-case letter. Identifiers need not be unique: "usa" and "unitedstates" share one,
 * so an identifier does not lead back to a single key.
 */
#include <array>

#include "lapscope/data/ranking/ranking_guid.h"

namespace lapscope {

namespace {

// The circuits' identifiers were assigned by the ranking service; the cars and the added
// circuits carry serials in fixed prefixes. Cars are keyed by make, model and tyre maker, the
// second physics version with " (1.2)" after them.
constexpr std::array rows{
    // Circuits of the simulator. "usa" and "unitedstates" name the same circuit.
    RankingGuidRow{"australia", "E556E91C-8F84-4A1C-BE07-F395AF0D148E"},
    RankingGuidRow{"malaysia", "8997095E-0DBF-4DB5-83F8-8BB2372EB237"},
    RankingGuidRow{"brazil", "4411209A-C1EA-4284-8CA8-66E1410B581C"},
    RankingGuidRow{"sanmarino", "4C7387AA-839A-4484-9088-5189D87A03D1"},
    RankingGuidRow{"spain", "DC0EFA55-F78D-4DFF-9B3A-BBD9C01FE097"},
    RankingGuidRow{"austria", "FA388B35-16A9-4EDA-84AD-D121F9FE35C3"},
    RankingGuidRow{"monaco", "91AC68D5-249A-41C3-A888-7302E1E37A18"},
    RankingGuidRow{"canada", "7E5D466A-60AB-472F-A46D-DB19DADDC57D"},
    RankingGuidRow{"europe", "34079D37-F3AF-4371-BCD3-B1D11A5D8C4B"},
    RankingGuidRow{"greatbritain", "E5B29375-4974-4851-A0D3-A5D9ECA69FB0"},
    RankingGuidRow{"france", "FEC4D535-435D-44D3-A5B0-60C948E703C0"},
    RankingGuidRow{"germany", "D1B5BD19-56EF-47D6-8DF2-F3D1D5A4382B"},
    RankingGuidRow{"hungary", "1CC742C6-3696-4AD3-AB1E-59F8C9A58022"},
    RankingGuidRow{"belgium", "14BFF4B2-2B64-4BFA-8D95-1F5638B9B6C4"},
    RankingGuidRow{"italy", "15786606-764C-4E60-8855-E24F43A207A2"},
    RankingGuidRow{"usa", "19BA66E1-6AE6-4F65-B2D6-B0D821D8727C"},
    RankingGuidRow{"unitedstates", "19BA66E1-6AE6-4F65-B2D6-B0D821D8727C"},
    RankingGuidRow{"japan", "4916A47E-D0BC-4618-8738-C5CFEB85E799"},

    // Cars, first physics version. Serial 14 was never issued.
    RankingGuidRow{"vantor gt2 kestrel", "11111111-1111-1111-1111-000000000001"},
    RankingGuidRow{"vantor gt2 vantor", "11111111-1111-1111-1111-000000000002"},
    RankingGuidRow{"vantor gt3 kestrel", "11111111-1111-1111-1111-000000000003"},
    RankingGuidRow{"vantor gt3 vantor", "11111111-1111-1111-1111-000000000004"},
    RankingGuidRow{"arlen r8 kestrel", "11111111-1111-1111-1111-000000000005"},
    RankingGuidRow{"arlen r8 vantor", "11111111-1111-1111-1111-000000000006"},
    RankingGuidRow{"arlen r10 kestrel", "11111111-1111-1111-1111-000000000007"},
    RankingGuidRow{"arlen r10 vantor", "11111111-1111-1111-1111-000000000008"},
    RankingGuidRow{"meridian sx kestrel", "11111111-1111-1111-1111-000000000009"},
    RankingGuidRow{"meridian sx vantor", "11111111-1111-1111-1111-000000000010"},
    RankingGuidRow{"meridian sx2 kestrel", "11111111-1111-1111-1111-000000000011"},
    RankingGuidRow{"meridian sx2 vantor", "11111111-1111-1111-1111-000000000012"},
    RankingGuidRow{"tavro 9 kestrel", "11111111-1111-1111-1111-000000000013"},
    RankingGuidRow{"tavro 9 vantor", "11111111-1111-1111-1111-000000000015"},
    RankingGuidRow{"coltrane f1 kestrel", "11111111-1111-1111-1111-000000000016"},
    RankingGuidRow{"coltrane f1 vantor", "11111111-1111-1111-1111-000000000017"},

    // Circuits added after the simulator's release.
    RankingGuidRow{"marsdenpark", "22222222-2222-2222-2222-000000000001"},
    RankingGuidRow{"northloop", "22222222-2222-2222-2222-000000000002"},
    RankingGuidRow{"kirkbymoor", "22222222-2222-2222-2222-000000000003"},
    RankingGuidRow{"ravenscar", "22222222-2222-2222-2222-000000000004"},
    RankingGuidRow{"hollowbrook", "22222222-2222-2222-2222-000000000005"},
    RankingGuidRow{"eastfield", "22222222-2222-2222-2222-000000000006"},
    RankingGuidRow{"saltmarsh", "22222222-2222-2222-2222-000000000007"},

    // Cars, physics version 1.2.
    RankingGuidRow{"vantor gt2 kestrel (1.2)", "11111111-1111-1111-1112-000000000018"},
    RankingGuidRow{"vantor gt2 vantor (1.2)", "11111111-1111-1111-1112-000000000019"},
    RankingGuidRow{"vantor gt3 kestrel (1.2)", "11111111-1111-1111-1112-000000000020"},
    RankingGuidRow{"vantor gt3 vantor (1.2)", "11111111-1111-1111-1112-000000000021"},
    RankingGuidRow{"arlen r8 kestrel (1.2)", "11111111-1111-1111-1112-000000000022"},
    RankingGuidRow{"arlen r8 vantor (1.2)", "11111111-1111-1111-1112-000000000023"},
    RankingGuidRow{"arlen r10 kestrel (1.2)", "11111111-1111-1111-1112-000000000024"},
    RankingGuidRow{"arlen r10 vantor (1.2)", "11111111-1111-1111-1112-000000000025"},
    RankingGuidRow{"meridian sx kestrel (1.2)", "11111111-1111-1111-1112-000000000026"},
    RankingGuidRow{"meridian sx vantor (1.2)", "11111111-1111-1111-1112-000000000027"},
    RankingGuidRow{"meridian sx2 kestrel (1.2)", "11111111-1111-1111-1112-000000000028"},
    RankingGuidRow{"meridian sx2 vantor (1.2)", "11111111-1111-1111-1112-000000000029"},
    RankingGuidRow{"tavro 9 kestrel (1.2)", "11111111-1111-1111-1112-000000000030"},
    RankingGuidRow{"coltrane f1 kestrel (1.2)", "11111111-1111-1111-1112-000000000031"},
    RankingGuidRow{"coltrane f1 vantor (1.2)", "11111111-1111-1111-1112-000000000032"},
};

}  // namespace

// Lookups scan the rows in this order, so a key listed twice would always resolve to its first
// row; a new row must keep keys unique. Car keys match only exactly, including the blank and the "
// (1.2)" suffix, because the name is not trimmed. A VEH value that differs in spacing therefore
// gives zero_ranking_guid.
std::span<const RankingGuidRow> ranking_guid_table()
{
    // The array's size comes from its initializer, so adding a row needs no other change. The span
    // of const rows keeps callers from editing the table.
    return rows;
}

}  // namespace lapscope
