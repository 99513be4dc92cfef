/*
 * Makes up television texts from an index or a seed: show ideas, episode and clip titles, synopses
 * and station programmes, plus dashed slugs from given text. The choices are plain arithmetic: mix
 * scrambles a seed, feeding its result back in gives further draws, and pick reduces a draw to a
 * position in a fixed word list. The genre links the parts, since episodeTitle and episodeSynopsis
 * select their lists by the exact spelling that showIdea hands out. Nothing is stored between
 * calls, so equal arguments give equal texts until a list or mix itself is changed.
 */
#include "content/Names.h"

#include <array>
#include <cctype>
#include <iterator>

namespace sandbox::content {

namespace {

/// A hand-written show: title, genre, whether it is a classic, premise.
struct CuratedShow {
    // The pointers refer to string literals, which live as long as the program and let the whole
    // table be built at compile time; showIdea copies them into strings.
    const char* title;
    // Must be spelled exactly as lightGenre, episodeTitle and episodeSynopsis compare it; an
    // unmatched word such as Western falls through to the dramatic lists.
    const char* genre;
    // Set by hand for each row here, while showIdea derives it from the seed for generated shows.
    bool classic;
    // A finished sentence with its own full stop, since showIdea hands it on unchanged.
    const char* premise;
};

/// The hand-written shows, the first of every catalogue.
constexpr CuratedShow kCuratedShows[] = {
    {"Harbour Lights", "Drama", false,
     "In a fishing town on the edge of the North Sea, three sisters inherit a lighthouse, a debt and "
     "a secret their father kept for thirty years."},
    {"The Quiet Precinct", "Crime", false,
     "A night-shift detective with a stammer and a gift for listening works the cases nobody else "
     "in the precinct wants."},
    {"Copper & Thyme", "Food", false,
     "Chef Idris Vale travels to small kitchens across the country and cooks one dinner with the "
     "people who run them."},
    {"Skyline Medical", "Drama", false,
     "The surgeons of a rooftop trauma centre race helicopters, budgets and each other."},
    {"Half Past Normal", "Comedy", false,
     "A recently divorced maths teacher moves back in with her parents, her teenage son and a "
     "parrot that only speaks Portuguese."},
    {"Northbound", "Thriller", false,
     "When a sleeper train stops in the middle of nowhere, eleven passengers learn that one of them "
     "is not who they claim to be."},
    {"The Brass Office", "Comedy", false,
     "Life at the least successful advertising agency in Ashford, where every pitch is the one that "
     "will save the firm."},
    {"Wildwater", "Nature", false,
     "A year on the rivers of the high plains, following otters, herons and the people who guard them."},
    {"Verdict", "Legal", false,
     "Public defender Nadia Okoro takes the cases that make headlines and the ones that never will."},
    {"Saturday Kitchen Table", "Lifestyle", false,
     "Home cooks, one table and a weekly challenge: feed twelve people with what is in the cupboard."},
    {"Frontier Station", "Science Fiction", false,
     "The crew of a research outpost on a frozen moon receives a signal that was sent before they "
     "arrived."},
    {"The Marlowe Inheritance", "Drama", false,
     "A family of hoteliers gathers for the reading of a will that leaves everything to a stranger."},
    {"Late Shift with Ben Adeyemi", "Talk", false,
     "Conversation, music and a little mischief, live from the studio at the top of the tower."},
    {"Dead Reckoning", "Crime", false,
     "A disgraced navigator turned insurance investigator follows lost ships and the money behind them."},
    {"Good Neighbours", "Comedy", false,
     "Two households share a wall, a driveway and absolutely nothing else."},
    {"Evergreen County", "Drama", false,
     "In a timber town facing its last winter, the sheriff's daughter returns with a plan nobody likes."},
    {"Build It Back", "Reality", false,
     "Teams of builders restore storm-damaged homes in thirty days, with the owners watching every "
     "step."},
    {"The Signal", "Thriller", false,
     "A radio engineer starts hearing tomorrow's news on a frequency that should be silent."},
    {"Little Giants", "Family", false,
     "Gifted children, their bewildered parents and one very patient head teacher."},
    {"Open Road", "Travel", false,
     "Two old friends, one camper van and the back roads between the coast and the mountains."},
    {"Parkside", "Drama", false,
     "The residents of a crumbling apartment block fight to keep their homes from the developers next "
     "door."},
    {"The Midnight Archive", "Documentary", false,
     "Historians open sealed boxes from the national archive and follow the stories inside."},
    {"Second Act", "Comedy", false,
     "A retired opera singer joins a community theatre and takes over everything."},
    {"Blue Hour", "Crime", false,
     "A police photographer notices the same stranger in the background of five crime scenes."},
    {"Ridgeback", "Western", false,
     "A widowed rancher and her hired hands hold their land against a railway company."},
    {"Starlight Diner", "Comedy", true,
     "The staff and regulars of an all-night diner on Route 9, where the coffee is bad and the advice is "
     "worse."},
    {"Inspector Hale", "Crime", true,
     "A methodical county inspector solves murders in the quiet villages of the downs."},
    {"The Wexford Years", "Drama", true,
     "Three generations of a family run a hardware shop through war, peace and supermarkets."},
    {"Space Patrol Orion", "Science Fiction", true,
     "The crew of the patrol ship Orion keeps the peace at the edge of charted space."},
    {"Maple Street", "Family", true,
     "The Carraways and their five children, one kitchen and a dog called Admiral."},
    {"Courtroom Nine", "Legal", true, "The judges, lawyers and clerks of the busiest courtroom in the city."},
    {"Desert Patrol", "Adventure", true,
     "Two rangers and a helicopter watch over a national park the size of a small country."},
    {"The Lighthouse Keeper", "Mystery", true,
     "On a storm-bound island, the keeper's logbook holds the answer to every strange event."},
    {"Doctor Amsel", "Drama", true,
     "A country doctor makes house calls across the valley and keeps everyone's secrets."},
    {"Top Floor", "Comedy", true, "The executives of a toy company compete for the corner office, badly."},
    {"Golden Valley", "Western", true,
     "Homesteaders, gold and a town that grows faster than anyone can govern."},
    {"Midtown Beat", "Crime", true,
     "Two patrol officers walk the busiest streets of the city, one shift at a time."},
    {"The Great Bake Off-Road", "Reality", false,
     "Bakers compete in a travelling tent that never stays in the same field twice."},
    {"Cold Case Unit", "Crime", false, "A small team reopens the files that the city gave up on."},
    {"Pacific Rim Kitchens", "Food", false,
     "Street food, family recipes and the markets of the ocean's coasts."},
};

// Reduces any seed to a valid position, so callers can pass a full 64-bit draw without checking
// its range: with 24 words, seed 50 gives position 2. N comes from the array's type and must not
// be zero, as the remainder would then be undefined.
template <std::size_t N> const char* pick(const std::array<const char*, N>& words, std::uint64_t seed) {
    return words[seed % N];
}

// For this and the lists below, the declared size must equal the number of entries. One entry too
// many does not compile, but one too few leaves a null pointer at the end, which pick could return
// and string building cannot take. A new length also changes the remainder in pick, so existing
// seeds then give other words.
constexpr std::array<const char*, 24> kAdjectives = {
    "Silent", "Broken", "Golden",  "Hidden", "Last",    "Northern", "Crimson", "Electric",
    "Wild",   "Lost",   "Bright",  "Salt",   "Iron",    "Paper",    "Velvet",  "Distant",
    "Hollow", "Quiet",  "Scarlet", "Winter", "Burning", "Open",     "Twelfth", "Restless"};
// Used in all four title shapes of showIdea, so an entry has to read well after an adjective,
// after a place and on either side of an ampersand.
constexpr std::array<const char*, 24> kNouns = {
    "Harbour", "Orchard", "Frontier", "Signal",  "Crossing", "Kingdom", "Season",  "Avenue",
    "Circuit", "Lantern", "Meridian", "Ledger",  "Quarry",   "Summit",  "Tide",    "Current",
    "Atlas",   "Canyon",  "Garden",   "Station", "Empire",   "Parish",  "Verdict", "Horizon"};
// Genres for generated shows only. Talk, Lifestyle, Travel, Western and Adventure occur in the
// hand-written table but not here, so no generated show gets them.
constexpr std::array<const char*, 12> kGenres = {"Drama",   "Comedy", "Crime",   "Thriller",
                                                 "Reality", "Family", "Mystery", "Science Fiction",
                                                 "Nature",  "Food",   "Legal",   "Documentary"};
// Shared by three texts: the first part of a title, the opening of a premise and the destination
// in a light synopsis. With 16 entries, pick reads just the lowest four bits of the number it is
// given.
constexpr std::array<const char*, 16> kPlaces = {"Alder Bay",  "Hollin Cross", "Kestrel Point", "Marrow Hill",
                                                 "New Carden", "Oakhurst",     "Port Vesey",    "Redmoor",
                                                 "Saltmarsh",  "Thornbury",    "Upper Ellis",   "Westerly",
                                                 "Brackwater", "Fennick",      "Larkspur",      "Greywell"};
// Each entry opens in lower case with an article or a number, because it stands mid-sentence after
// the place and a comma.
constexpr std::array<const char*, 16> kPeople = {
    "a stubborn detective",    "two estranged brothers", "a young surgeon",       "a retired spy",
    "a travelling chef",       "a small-town mayor",     "an ambitious reporter", "a family of farmers",
    "a team of engineers",     "a struggling band",      "a night nurse",         "a ferry captain",
    "a pair of rival lawyers", "a schoolteacher",        "a wildlife ranger",     "a former champion"};
// Each entry starts with a bare verb, which follows "must" correctly for one person and for a
// group alike.
constexpr std::array<const char*, 16> kTurns = {"uncover what the town buried",
                                                "save a business nobody else believes in",
                                                "solve the case that ended a career",
                                                "find out who is sending the letters",
                                                "keep a promise made twenty years ago",
                                                "win back a crowd that has moved on",
                                                "survive a winter without power",
                                                "protect a witness nobody can see",
                                                "rebuild after the flood",
                                                "follow a map that should not exist",
                                                "outrun a debt that keeps growing",
                                                "learn the truth about the fire",
                                                "open a restaurant in ninety days",
                                                "hold the family together",
                                                "expose a fraud in plain sight",
                                                "bring an old rivalry to an end"};
// The fallback list, for genres that are neither comic nor light. Its length of 60 shares no
// factor with the stride of 7 in nthTitle; a length of 63 would make the walk visit only 9 titles
// and never reach the rest.
constexpr std::array<const char*, 60> kEpisodeWords = {"Low Tide",
                                                       "The Long Way Home",
                                                       "Blackout",
                                                       "First Light",
                                                       "The Offer",
                                                       "Crossroads",
                                                       "Old Friends",
                                                       "The Visitor",
                                                       "Fault Lines",
                                                       "Burn Notice",
                                                       "Homecoming",
                                                       "The Last Word",
                                                       "Undertow",
                                                       "Open Secrets",
                                                       "The Wager",
                                                       "Storm Season",
                                                       "Ghost Story",
                                                       "Paper Trail",
                                                       "Checkmate",
                                                       "The Reckoning",
                                                       "Fair Game",
                                                       "Deep Water",
                                                       "Safe Harbour",
                                                       "The Witness",
                                                       "Half Truths",
                                                       "No Way Back",
                                                       "Cold Comfort",
                                                       "The Inheritance",
                                                       "Night Shift",
                                                       "Borrowed Time",
                                                       "The Long Night",
                                                       "Dead Calm",
                                                       "Small Mercies",
                                                       "The Letter",
                                                       "Thin Ice",
                                                       "Lines in the Sand",
                                                       "The Key",
                                                       "Second Chances",
                                                       "A House Divided",
                                                       "The Bridge",
                                                       "Aftershock",
                                                       "Hold Fast",
                                                       "The Crossing",
                                                       "Wildfire",
                                                       "Dark Horse",
                                                       "The Promise",
                                                       "Point of No Return",
                                                       "Trust Fall",
                                                       "The Quiet Hour",
                                                       "Slow Burn",
                                                       "Blood Moon",
                                                       "Last Orders",
                                                       "The Other Side",
                                                       "Brave Faces",
                                                       "Loose Ends",
                                                       "Signal Lost",
                                                       "The Long Goodbye",
                                                       "Full Circle",
                                                       "Endgame",
                                                       "Beginnings"};
// Titles for Comedy, Family and Talk. With 40 entries, a show comes to the ", Part 2" titles at
// ordinal 40.
constexpr std::array<const char*, 40> kComedyWords = {"The Parrot Problem",
                                                      "Parents' Evening",
                                                      "The Wrong Wedding",
                                                      "Carpool",
                                                      "The Big Sleepover",
                                                      "Tax Day",
                                                      "Dinner for Eleven",
                                                      "The Lost Remote",
                                                      "Double Booked",
                                                      "Bring Your Dog to Work",
                                                      "Spring Cleaning",
                                                      "The Surprise Party",
                                                      "The Talent Show",
                                                      "Game Night",
                                                      "The Group Chat",
                                                      "Date Night",
                                                      "The Yard Sale",
                                                      "Snow Day",
                                                      "The Office Plant",
                                                      "Jury Duty",
                                                      "The New Neighbour",
                                                      "Karaoke",
                                                      "The Housewarming",
                                                      "Road Trip",
                                                      "The Diet",
                                                      "Bake Sale",
                                                      "The Reunion",
                                                      "Secret Santa",
                                                      "The Gym",
                                                      "Open House",
                                                      "The Recital",
                                                      "The Allergy",
                                                      "Grandma's Visit",
                                                      "The Fire Drill",
                                                      "Lost and Found",
                                                      "The Interview",
                                                      "Book Club",
                                                      "The Haircut",
                                                      "Power Cut",
                                                      "The Pitch"};
// Titles for all the genres that lightGenre accepts, not just Food, so a Travel or Reality show
// draws from this list too.
constexpr std::array<const char*, 30> kFoodWords = {"Smoke and Salt",
                                                    "Harvest Table",
                                                    "The Night Market",
                                                    "Bread and Butter",
                                                    "Fire and Spice",
                                                    "Sunday Roast",
                                                    "Street Corners",
                                                    "The Fish Auction",
                                                    "Orchard Season",
                                                    "Noodle Lane",
                                                    "Sweet Endings",
                                                    "Pickles and Preserves",
                                                    "Coast Road",
                                                    "Mountain Kitchen",
                                                    "The Spice Route",
                                                    "Island Time",
                                                    "Market Day",
                                                    "Cheese and Wine",
                                                    "The Olive Grove",
                                                    "Dumpling House",
                                                    "Hot Pot",
                                                    "The Bakery at Dawn",
                                                    "Tea Country",
                                                    "Grill Masters",
                                                    "River Fish",
                                                    "The Honey Farm",
                                                    "Late Supper",
                                                    "Citrus",
                                                    "The Chocolate Makers",
                                                    "Feast Day"};
// The names must stay distinct: episodeSynopsis avoids a doubled name by stepping to the next
// entry, which works only if neighbours differ.
constexpr std::array<const char*, 20> kPeopleNames = {
    "Mara",  "Idris", "Nadia",  "Theo", "Priya", "Callum", "Jonah", "Elsie", "Ravi",   "Greta",
    "Felix", "Ada",   "Marcus", "Lena", "Tomas", "Iris",   "Omar",  "Hazel", "Declan", "Yara"};
// Verbs in the third person singular, since a single name from kPeopleNames is the subject.
constexpr std::array<const char*, 12> kActions = {"faces an impossible choice",
                                                  "uncovers a lie that reaches the top",
                                                  "makes a deal that may cost everything",
                                                  "comes home after ten years away",
                                                  "takes the blame for someone else",
                                                  "finds a letter that changes everything",
                                                  "goes looking for answers in the wrong place",
                                                  "is offered the job of a lifetime",
                                                  "learns who has been watching",
                                                  "breaks one promise to keep another",
                                                  "follows a lead nobody else believes",
                                                  "has one night to set things right"};
// Full clauses without a capital or a full stop, placed after "while" by episodeSynopsis.
constexpr std::array<const char*, 10> kSeconds = {"the family closes ranks",
                                                  "an old rival comes back to town",
                                                  "a storm cuts the town off",
                                                  "the money starts to run out",
                                                  "a stranger asks too many questions",
                                                  "the truth comes out at the worst moment",
                                                  "someone close keeps a dangerous secret",
                                                  "the deadline draws closer",
                                                  "an unexpected ally steps forward",
                                                  "the past refuses to stay buried"};
// The comic counterpart of kActions, bound to the same grammar because it also follows a single
// name.
constexpr std::array<const char*, 8> kComicActions = {
    "tries to win back the neighbours", "volunteers for the worst job in town",
    "pretends to be an expert",         "loses something that belongs to the boss",
    "plans the perfect surprise",       "takes up a very loud new hobby",
    "gets stuck with the in-laws",      "makes a bet they cannot win"};
// Full clauses again, this time joined on with "and", so each needs its own subject.
constexpr std::array<const char*, 8> kComicSeconds = {
    "nothing goes to plan",           "the parrot has opinions",    "everyone finds out by lunchtime",
    "the whole street gets involved", "it ends with a fire engine", "the kids run a rival scheme",
    "the dog steals the show",        "a misunderstanding spirals"};
// Labels that clipTitle puts after the show's title and a colon.
constexpr std::array<const char*, 12> kClipKinds = {"Sneak Peek",   "Behind the Scenes", "Inside the Episode",
                                                    "Best Moments", "Cast Interview",    "Deleted Scene",
                                                    "Recap",        "Trailer",           "First Look",
                                                    "Bloopers",     "Making Of",         "Fan Favourites"};
} // namespace

// Each step can be undone, so two different inputs never give the same output. The arithmetic is
// unsigned and wraps at 64 bits by definition. Generated texts hang on these exact constants and
// shifts: changing one changes the texts for existing seeds.
std::uint64_t mix(std::uint64_t value) {
    // Without this addition an input of 0 would come out as 0, because the shifts, exclusive-ors
    // and products below all leave zero unchanged.
    value += 0x9E3779B97F4A7C15ull;
    // A product carries changes only towards higher bits, so the shift first folds the high bits
    // down. The multiplier is odd, which keeps the product reversible in 64-bit arithmetic.
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    // The last fold matters to callers that look at low bits only, such as a % 4 in showIdea,
    // which reads just two of them.
    return value ^ (value >> 31);
}

// Positions below the table's length return a hand-written row and ignore the seed; later ones are
// composed from the seed, and the index decides only the number suffix. The index must not be
// negative, since it addresses the table directly. The caller has to vary the seed between shows,
// as equal seeds within one numbering band give identical ideas.
ShowIdea showIdea(int index, std::uint64_t seed) {
    // Taken from the table, which has 40 rows, so adding a row needs no other edit. It does move
    // the start of the generated shows and the numbering bands, and a row inserted midway shifts
    // the index of the rows after it.
    constexpr int curated = static_cast<int>(std::size(kCuratedShows));
    if (index < curated) {
        const CuratedShow& show = kCuratedShows[index];
        // The values are matched by position, so this order must follow the declaration of
        // ShowIdea.
        return {show.title, show.genre, show.classic, show.premise};
    }
    ShowIdea idea;
    // Four chained draws keep the decisions apart: a picks the shape of the title, b and c its
    // words, and d the genre, era and premise. An extra draw in the middle of the chain would
    // change what the later ones yield.
    const std::uint64_t a = mix(seed), b = mix(a), c = mix(b), d = mix(c);
    // With a % 4 equal to 0, b = 24 and c = 25, the title is The Silent Orchard; with a remainder
    // of 2 and the same words it is Silent Orchard.
    switch (a % 4) {
    case 0:
        // The literal is wrapped in std::string first because two plain character pointers cannot
        // be added.
        idea.title = std::string("The ") + pick(kAdjectives, b) + " " + pick(kNouns, c);
        break;
    case 1:
        idea.title = std::string(pick(kPlaces, b)) + " " + pick(kNouns, c);
        break;
    case 2:
        idea.title = std::string(pick(kAdjectives, b)) + " " + pick(kNouns, c);
        break;
    default:
        // Both words come from the same list, and the shift makes equal draws differ: b = 3 and c
        // = 3 give Signal & Meridian.
        idea.title = std::string(pick(kNouns, b)) + " & " + pick(kNouns, c + 7);
        break;
    }
    // Thousands of shows need more names than the word lists hold: number the repeats.
    const auto round = index / (curated + 200);
    // The division by 240 forms bands: indexes 40 to 239 stay plain, 240 to 479 get " 2", and 480
    // starts " 3". The suffix follows from the index alone, without a look at titles handed out
    // before.
    if (round > 0)
        idea.title += " " + std::to_string(round + 1);
    // The genre uses d modulo 12 and the era d modulo 5. These share no factor, so neither
    // remainder restricts the other: d = 25 gives a classic Comedy, d = 13 a Comedy that is no
    // classic.
    idea.genre = pick(kGenres, d);
    // True for one value of d in five, so about a fifth of the generated shows are classics.
    idea.classic = d % 5 == 0;
    // The shifts read separate groups of four bits, so the three parts vary independently of each
    // other. For d = 0x03020100 they select entries 1, 2 and 3: In Hollin Cross, a young surgeon
    // must find out who is sending the letters.
    idea.premise = std::string("In ") + pick(kPlaces, d >> 8) + ", " + pick(kPeople, d >> 16) + " must " +
                   pick(kTurns, d >> 24) + ".";
    return idea;
}

namespace {

/// The n-th title of a list in a show's own order: a stride coprime with the list's length walks
/// every title once before any repeats; repeats are marked as later parts.
template <std::size_t N>
std::string nthTitle(const std::array<const char*, N>& titles, std::uint64_t showSeed, int n) {
    // Consecutive episodes lie seven entries apart, so neighbours in a list do not follow each
    // other on screen. Shows on the same list walk the same cycle and differ only in where they
    // enter it.
    constexpr std::size_t stride = 7; // coprime with every list length used here
    // The seed is reduced before the addition, because a sum that wrapped at 64 bits would break
    // the even steps. With 30 titles and a seed of 100, n = 0, 1, 2, 3 gives positions 10, 17, 24
    // and 1. n must not be negative, as the cast would turn it into a huge number.
    const std::size_t index = (showSeed % N + static_cast<std::size_t>(n) * stride) % N;
    // Counts the finished walks. After N steps the total advance is a multiple of N, so with 30
    // titles n = 30 lands on the title of n = 0 again, now as Part 2.
    const int round = n / static_cast<int>(N);
    return round == 0 ? titles[index] : std::string(titles[index]) + ", Part " + std::to_string(round + 1);
}

// Shared by episodeTitle and episodeSynopsis so that both treat a genre alike. The comparison is
// exact and case-sensitive, and an unknown or empty genre returns false. The accepted names do not
// overlap with Comedy, Family and Talk, which is why the two callers can test the groups in
// different orders.
bool lightGenre(const std::string& genre) {
    return genre == "Food" || genre == "Lifestyle" || genre == "Travel" || genre == "Nature" ||
           genre == "Documentary" || genre == "Reality";
}

} // namespace

// The genre selects one of three lists and showSeed the entry point into it. All episodes of a
// show must therefore pass the same seed; otherwise their walks start at different places and
// titles can repeat early.
std::string episodeTitle(const std::string& genre, std::uint64_t showSeed, int ordinal) {
    // A first episode outside the light genres takes this title in place of its list entry, and
    // the walk goes on from ordinal 1. Light shows use their list from ordinal 0.
    if (ordinal == 0 && !lightGenre(genre))
        return "Pilot";
    if (genre == "Comedy" || genre == "Family" || genre == "Talk")
        return nthTitle(kComedyWords, showSeed, ordinal);
    if (lightGenre(genre))
        return nthTitle(kFoodWords, showSeed, ordinal);
    // Drama, Crime, Thriller, Mystery, Legal, Science Fiction, Western and Adventure arrive here,
    // as does any genre the tests above do not know.
    return nthTitle(kEpisodeWords, showSeed, ordinal);
}

// Takes no ordinal, so only the seed tells two episodes of one show apart: it has to differ for
// each episode, unlike the showSeed of episodeTitle.
std::string episodeSynopsis(const std::string& showTitle, const std::string& genre, std::uint64_t seed) {
    // The exclusive-or starts this chain at another point than mix(seed), which clipTitle and
    // stationProgramme draw from, so an equal seed does not tie those choices to this one.
    const auto a = mix(seed ^ 0x51), b = mix(a), c = mix(b), d = mix(c);
    // Held as std::string so that the comparison below looks at the text; on plain pointers it
    // would compare addresses.
    std::string first = pick(kPeopleNames, a), second = pick(kPeopleNames, b);
    // One entry further on is a different name, and the remainder in pick wraps at the end of the
    // list: if both draws give Yara, entry 19, second becomes Mara, entry 0.
    if (first == second)
        second = pick(kPeopleNames, b + 1);
    // This form names the show and both people; the other two use first alone.
    if (lightGenre(genre))
        return showTitle + " heads for " + pick(kPlaces, c) + ": " + first + " and " + second +
               " go looking for the best of it, from the market at dawn to the last table of the night.";
    // Remainders of 0 for a, 4 for c and 6 for d give: Mara plans the perfect surprise, and the
    // dog steals the show.
    if (genre == "Comedy" || genre == "Family" || genre == "Talk")
        return first + " " + pick(kComicActions, c) + ", and " + pick(kComicSeconds, d) + ".";
    // Remainders of 3, 7 and 2 give: Theo is offered the job of a lifetime, while a storm cuts the
    // town off.
    return first + " " + pick(kActions, c) + ", while " + pick(kSeconds, d) + ".";
}

// With 12 labels, clips of one show can share a title even when their seeds differ, so the result
// does not serve as a unique key.
std::string clipTitle(const std::string& showTitle, std::uint64_t seed) {
    // Mixing first keeps neighbouring seeds such as 1 and 2 from simply stepping through the
    // labels in order.
    return showTitle + ": " + pick(kClipKinds, mix(seed));
}

// The hour alone chooses the fixed programmes, and the seed counts only for the hours left over.
// The minutes are the programme's full length, not the time remaining from the given hour: hours 5
// and 6 both return the 120-minute morning show.
StationProgramme stationProgramme(int hour, std::uint64_t seed) {
    // The upper bound is exclusive, here and in the evening test, so hours 5 to 8 match and 9 does
    // not.
    if (hour >= 5 && hour < 9)
        return {"Wake Up Westerly", "Weather, traffic and the first headlines of the day.", 120};
    if (hour == 12)
        return {"Newsroom at Noon", "The midday news from the region and around the world.", 30};
    if (hour >= 17 && hour < 19)
        return {"Channel Seven Evening News", "The day's news, sport and a look at tomorrow's weather.", 60};
    if (hour == 23)
        return {"Late Edition", "The late news and a look at the morning papers.", 30};
    // Overlaps none of the tests above, as the morning show starts at 5. Any hour below 5 matches,
    // negative ones included.
    if (hour < 5)
        return {"Overnight Classics", "Favourites from the archive, through the night.", 60};
    // Reached by hours 9 to 11, 13 to 16 and 19 to 22, and by values above 23. Six titles serve
    // them all, so different seeds can still give the same one.
    const auto a = mix(seed);
    static constexpr std::array<const char*, 6> titles = {
        "Market Watch", "The Garden Hour", "Afternoon Movie", "Kids' Corner", "Local Heroes", "Puzzle Hour"};
    return {pick(titles, a), "A daytime favourite of the station.", 60};
}

// Keeps letters and digits and turns a run of other characters between them into one dash: Copper
// & Thyme becomes copper-thyme, and Grandma's Visit becomes grandma-s-visit. Text without a letter
// or digit gives an empty result. Different texts can give the same slug, so a caller that needs
// unique aliases has to see to that itself.
std::string slug(const std::string& text) {
    std::string out;
    bool dash = false;
    // Read as unsigned char because isalnum and tolower are undefined for negative values other
    // than EOF, which plain char may hold for bytes above 127. In the default C locale such bytes
    // count as separators.
    for (unsigned char ch : text) {
        if (std::isalnum(ch)) {
            // The dash is written only once another letter or digit follows, and never as the
            // first character, so the result neither starts nor ends with one.
            if (dash && !out.empty())
                out += '-';
            out += static_cast<char>(std::tolower(ch));
            dash = false;
        } else {
            // Only noted here; several separators in a row set the same flag again and cost a
            // single dash.
            dash = true;
        }
    }
    return out;
}

} // namespace sandbox::content
