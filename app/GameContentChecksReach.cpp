// The reach of the event graphs: which graphs a life can come to, and what of the pack only such a graph
// brings into play. What no reached graph brings is reported as a warning; a graph the game looks up in the
// event database, but the database does not list, is an error.

#include "app/GameContentChecks.h"

#include "engine/io/JsonFile.h"
#include "events/actions/Actions.h"
#include "events/graph/EventDataBase.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventTree.h"
#include "events/nodes/FightNodes.h"
#include "events/nodes/FlowNodes.h"
#include "events/nodes/MiniGameNodes.h"
#include "events/nodes/NodeFactory.h"
#include "events/nodes/NodeScreens.h"
#include "events/nodes/TextNodes.h"
#include "journey/BaseBuilding.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Halvek {

namespace {

using Json = nlohmann::ordered_json;

// The database lies in the same folder as the graphs, so the graph loader has to leave it out by
// this name.
constexpr const char* kDataBase = "Events/EventDataBase.json";
// The libraries the journey screen draws a graph from by their key: the rest stop's and the one of a death.
constexpr const char* kDrawnLibraries[] = {"rest", "Dead"};
// The configuration that starts graphs: the areas' main and normal events, the road's travel events and the
// roles' first events and endings. Daily events and missions name graphs too, but nothing starts those.
constexpr const char* kStartingLists[] = {"Config/ContinentConfig.json", "Config/TravelConfig.json",
                                          "Config/CharacterTempConfig.json"};

// Calls `visit(value, pointer)` for every object of `root`, in document order; the walk keeps its own stack.
template <class Visit>
void ForEachObject(const Json& root, Visit&& visit)
{
    // Holds pointers into `root`, so `visit` must not change the document. Scalars are pushed as
    // well but drop out when popped, since they are neither object nor array.
    std::vector<std::pair<const Json*, std::string>> pending{{&root, ""}};
    while (!pending.empty()) {
        // The entry is moved into a pair of its own before the pop, because the pushes below may
        // reuse or reallocate its place in the vector.
        auto [value, pointer] = std::move(pending.back());
        pending.pop_back();
        const std::size_t firstChild = pending.size();
        if (value->is_object()) {
            visit(*value, pointer);
            for (auto it = value->begin(); it != value->end(); ++it)
                pending.emplace_back(&*it, Engine::JsonReader::Child(pointer, it.key()));
        } else if (value->is_array()) {
            for (std::size_t i = 0; i < value->size(); ++i)
                pending.emplace_back(&(*value)[i], Engine::JsonReader::Child(pointer, i));
        }
        // The last entry is popped first, so the children just added are turned round. For {"a":
        // [..], "b": {..}} the stack becomes b, a; then a and all below it are done before b.
        // Entries from before this value stay where they are.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstChild), pending.end());
    }
}

// A file directly in `folder` ("Events/"), by its name in the pack.
bool InFolder(const std::string& name, const std::string& folder)
{
    // `folder` must end in a slash. "Events/a.json" passes, while "Events/old/a.json" has a
    // further slash and does not.
    return name.starts_with(folder) && name.find('/', folder.size()) == std::string::npos;
}

// A missing field and one that is not a string both read as empty, so callers test for emptiness
// only.
std::string StringField(const Json& object, const char* name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The records of a configuration list ("BaseItemList"), each with its pointer.
std::vector<std::pair<const Json*, std::string>> Records(const Json& root)
{
    // The pointers lead into `root`, which must outlive the result. A document without the list
    // gives no records.
    std::vector<std::pair<const Json*, std::string>> out;
    if (!root.is_object()) return out;
    const auto list = root.find("BaseItemList");
    if (list == root.end() || !list->is_array()) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // Entries that are not objects are skipped but keep their place in the count: if entry 1
        // is a number, the next record is still "/BaseItemList/2".
        if ((*list)[i].is_object()) out.emplace_back(&(*list)[i], "/BaseItemList/" + std::to_string(i));
    }
    return out;
}

// Labels a record for a message: id 7 with the name "Wolf" gives "7 (Wolf)", and without a name
// just "7".
std::string Named(const Json& record, int id, const char* nameField)
{
    const std::string name = StringField(record, nameField);
    return std::to_string(id) + (name.empty() ? "" : " (" + name + ")");
}

// One pass over the pack: it loads graphs and configuration, marks the starting graphs, follows
// unlocks from graph to graph, and collects in sets what the nodes of reached graphs use. The
// reports then list what the pack has and those sets lack. Failed lookups go to the errors and the
// rest to the warnings, so a caller that wants one kind passes a throwaway list for the other.
class Reach {
public:
    // Only references are kept, so the context and both lists must outlive the object.
    Reach(const Engine::ContentContext& context, std::vector<Engine::DataError>& warnings, std::vector<Engine::DataError>& errors)
        : context_(context), warnings_(warnings), errors_(errors)
    {
    }

    // The order matters. Graphs must be loaded before the roots are sought, because Reached
    // ignores an asset it does not know, and the walk must be over before the reports read its
    // sets. The members only grow, so an object is meant for a single run.
    void Run()
    {
        LoadGraphs();
        LoadConfiguration();
        FindRoots();
        Walk();
        ReportNodeKinds();
        ReportScreens();
        ReportTownStops();
        ReportGraphs();
        ReportPartners();
        ReportAstrology();
        ReportDialogues();
    }

private:
    struct Graph {
        std::string guid;
        std::shared_ptr<Event::EventTree> tree;
    };

    void Warn(std::string file, std::string location, std::string message)
    {
        warnings_.push_back({std::move(file), std::move(location), std::move(message)});
    }

    // Graphs are keyed by their name in the pack, the same form the "Asset" fields use, so that an
    // asset can be looked up directly.
    void LoadGraphs()
    {
        std::vector<Engine::DataError> ignored; // the event graph check reports them
        for (const std::filesystem::path& path : context_.FilesWithExtension(".json")) {
            const std::string name = context_.Name(path);
            if (!InFolder(name, "Events/") || name == kDataBase) continue;
            std::shared_ptr<Event::EventTree> tree = Event::EventGraphLoader::Load(path, name, ignored);
            // A graph that does not load is left out altogether: it cannot be reached, and no
            // warning says that it is unreached.
            if (!tree) continue;
            graphs_[name] = Graph{tree->curGuid, tree};
        }
        const std::filesystem::path db = context_.contentDir / kDataBase;
        std::error_code ec;
        // Without the file the pointer stays null. Then no library is drawn from, no unlock is
        // followed and no lookup error is raised; only the graphs of the starting lists remain as
        // roots.
        if (std::filesystem::is_regular_file(db, ec)) dataBase_ = Event::EventDataBase::Load(db, kDataBase, ignored);
    }

    // The graphs the configuration starts, the partners an effect gives and the dialogues records name.
    void LoadConfiguration()
    {
        for (const std::filesystem::path& path : context_.FilesWithExtension(".json")) {
            const std::string name = context_.Name(path);
            if (!InFolder(name, "Config/")) continue;
            const std::shared_ptr<const Engine::JsonFile> file = context_.Json(path);
            if (!file->Ok()) continue;
            // Keeps the parsed file alive for the reports, which hold pointers into its JSON.
            configs_[name] = file;
            // Only the starting lists give roots, but each configuration file is still searched
            // for partners and dialogues.
            const bool starts = std::find(std::begin(kStartingLists), std::end(kStartingLists), name) != std::end(kStartingLists);
            ForEachObject(file->root, [&](const Json& object, const std::string& pointer) {
                const std::string guid = StringField(object, "Guid");
                const std::string asset = StringField(object, "Asset");
                // A record counts as a start only if it has both a guid and an asset under
                // "Events/". The guid serves the database lookup, the asset the walk.
                if (starts && !guid.empty() && asset.starts_with("Events/")) listed_.push_back({name, pointer, guid, asset});
                // The effect is recognized at any depth and in any configuration file, whether or
                // not something in play triggers it.
                if (StringField(object, "EffectType") == "GetPartner") {
                    const auto ids = object.find("PartnerIds");
                    if (ids != object.end() && ids->is_array()) {
                        for (const Json& id : *ids)
                            if (id.is_number_integer()) givenPartners_.insert(id.get<int>());
                    }
                }
                // The key does not matter here: any string member that begins with "Dialogs/"
                // names its dialogue.
                for (const auto& [key, value] : object.items()) {
                    if (value.is_string() && value.get<std::string>().starts_with("Dialogs/"))
                        namedDialogues_.insert(value.get<std::string>());
                }
            });
        }
    }

    void FindRoots()
    {
        for (const Listed& record : listed_) {
            // The asset is marked even if the guid lookup below fails, so a missing database entry
            // does not also bring warnings about everything this graph leads to.
            Reached(record.asset);
            // A life saved inside a graph resumes it by its guid, through the database.
            if (dataBase_ && dataBase_->GetDataByGuid(record.guid) == nullptr) {
                errors_.push_back({record.file, record.pointer + "/Guid",
                                   "the event graph " + record.guid + " is not in " + kDataBase +
                                       ": a life saved inside it, or queued to it, cannot find it"});
            }
        }
        if (!dataBase_) return;
        // Libraries other than the drawn ones give no roots; their graphs must be listed or
        // unlocked to count.
        for (const char* key : kDrawnLibraries) {
            if (const Event::EventLibrary* library = dataBase_->GetLibrary(key)) {
                for (const Config::EventTreeData& record : library->EventAssets) Reached(record.Asset);
            }
        }
    }

    void Reached(const std::string& asset)
    {
        // The insert succeeds only the first time, so each graph is queued once and graphs that
        // unlock each other in a circle cannot keep the walk going. An asset with no loaded graph
        // is passed over without a message.
        if (graphs_.count(asset) != 0 && reached_.insert(asset).second) pending_.push_back(asset);
    }

    // Works through the queue first in, first out. Visit may add to it while a graph is being
    // read, and the loop ends when no graph brings a new one.
    void Walk()
    {
        while (!pending_.empty()) {
            // Copied, since the pop destroys the queue's own string and Visit still needs the
            // name.
            const std::string file = pending_.front();
            pending_.pop_front();
            const Event::EventTree& tree = *graphs_.at(file).tree;
            const auto& nodes = tree.allNodes();
            // Each node of the tree counts as met once its graph is reached; whether the choices
            // inside the graph lead there is not examined.
            for (std::size_t n = 0; n < nodes.size(); ++n) Visit(file, "/nodes/" + std::to_string(n), *nodes[n]);
        }
    }

    // Records what one node brings into play. The tests are independent of each other, except that
    // the two fight kinds exclude one another and the action part at the end is for action nodes
    // only.
    void Visit(const std::string& file, const std::string& pointer, const Event::ETNode& node)
    {
        usedKinds_.insert(node.KindName());
        if (const std::string_view screen = Event::ScreenOpenedBy(node); !screen.empty())
            openedScreens_.insert(std::string(screen));
        // Tested before FightNode, so a node that is both would count with its two enemy lists and
        // not with the single EnemyId.
        if (const auto* fight = dynamic_cast<const Event::MulFightNode*>(&node)) {
            metPartners_.insert(fight->MainEnemies.begin(), fight->MainEnemies.end());
            metPartners_.insert(fight->ExtraEnemies.begin(), fight->ExtraEnemies.end());
        } else if (const auto* fight = dynamic_cast<const Event::FightNode*>(&node)) {
            metPartners_.insert(fight->EnemyId);
        }
        if (const auto* trial = dynamic_cast<const Event::ApprenticeNode*>(&node)) metPartners_.insert(trial->PartnerId);
        // An id of 12 puts only record 12 in play, while one random draw anywhere silences the
        // whole astrology report.
        if (const auto* astrology = dynamic_cast<const Event::AstrologyNode*>(&node)) {
            // -1 draws any astrology event.
            if (astrology->Id == -1) anyAstrology_ = true;
            else namedAstrology_.insert(astrology->Id);
        }
        if (const auto* dialog = dynamic_cast<const Event::TriDialogNode*>(&node)) playedDialogues_.insert(dialog->AimDialogue);
        const auto* actionNode = dynamic_cast<const Event::ActionNode*>(&node);
        // Everything below concerns the action alone, so a test for another node kind has to stand
        // above this return.
        if (actionNode == nullptr || !actionNode->action()) return;
        namespace Action = EventEditor::Task::Action;
        const Event::EventActionTask* action = actionNode->action().get();
        if (const auto* join = dynamic_cast<const Action::GetPartner*>(action)) metPartners_.insert(join->PartnerId);
        if (const auto* unlock = dynamic_cast<const Action::UnlockEvent*>(action)) {
            // The unlocked graph starts once the event is over, looked up by its guid in the database.
            const Config::EventTreeData* record = dataBase_ ? dataBase_->GetDataByGuid(unlock->CurEventTree) : nullptr;
            if (record != nullptr) {
                // This is how the walk spreads: the unlocked graph joins the queue that Walk is
                // working through.
                Reached(record->Asset);
            } else if (dataBase_) {
                // Reported only if there is a database to look in; without one, each unlock would
                // fail for the same reason.
                errors_.push_back({file, pointer + "/action/CurEventTree",
                                   "UnlockEvent names the event graph \"" + unlock->CurEventTree + "\", which " + kDataBase +
                                       " does not list: it would never start"});
            }
        }
    }

    // Compares all kinds the node factory names with those met. No single file is to blame, so the
    // warning names the folder and gives no location.
    void ReportNodeKinds()
    {
        for (const std::string& kind : Event::NodeKindNames()) {
            if (usedKinds_.count(kind) == 0) Warn("Events", "", "no reached event graph has a node of the kind " + kind);
        }
    }

    void ReportScreens()
    {
        // Turned round from kind to screen into screen to kinds, so that a screen several kinds
        // can open gives one warning that lists them all, as in "(KindA, KindB)".
        std::map<std::string, std::vector<std::string>> openers; // screen -> the kinds that open it
        for (const Event::NodeScreen& entry : Event::NodeScreens())
            openers[std::string(entry.screen)].push_back(std::string(entry.kind));
        for (const auto& [screen, kinds] : openers) {
            if (openedScreens_.count(screen) != 0) continue;
            std::string by;
            for (const std::string& kind : kinds) by += (by.empty() ? "" : ", ") + kind;
            Warn("Events", "", "no reached event graph opens the screen " + screen + " (" + by + ")");
        }
    }

    // Every town (a City terrain) shows the whole city set, so a stop is met once the pack has a town.
    void ReportTownStops()
    {
        const std::string continents = "Config/ContinentConfig.json";
        bool town = false;
        // If the file is absent or unreadable, `town` stays false and the stops are reported as
        // never shown.
        if (const auto it = configs_.find(continents); it != configs_.end()) {
            for (const auto& [continent, pointer] : Records(it->second->root)) {
                const auto terrains = continent->find("TerrainDatas");
                if (terrains == continent->end() || !terrains->is_array()) continue;
                for (const Json& terrain : *terrains) {
                    // For a terrain that is not an object the end iterator stands in, so the test
                    // below fails instead of reading a field that is not there.
                    const auto type = terrain.is_object() ? terrain.find("TerrainType") : terrain.end();
                    // The type may be written as the name "City" or as the number 0; both mean a
                    // town.
                    if (type != terrain.end() && ((type->is_string() && *type == "City") || (type->is_number() && *type == 0)))
                        town = true;
                }
            }
        }
        if (town) return;
        const CityBuilding city;
        for (const std::string& path : city.BuildingPaths()) {
            const std::string form = city.StopFormOf(path);
            // A building without a stop form opens no stop, so there is nothing to warn about.
            if (!form.empty())
                Warn(continents, "",
                     "no area is a town (a City terrain): the town stop " + path + " (" + form + ") is never shown");
        }
    }

    void ReportGraphs()
    {
        // A graph may be listed in several libraries; emplace keeps the first place found, for
        // example "/libraries/1/EventAssets/0".
        std::map<std::string, std::string> recordOf; // asset -> the pointer of its first database record
        if (dataBase_) {
            for (std::size_t l = 0; l < dataBase_->Values.size(); ++l) {
                const auto& assets = dataBase_->Values[l].second.EventAssets;
                for (std::size_t i = 0; i < assets.size(); ++i)
                    recordOf.emplace(assets[i].Asset, "/libraries/" + std::to_string(l) + "/EventAssets/" + std::to_string(i));
            }
        }
        const std::string nowhere = "is in no list of areas, the road or roles nor in a library the game draws from (rest, "
                                    "Dead), and no reached event graph unlocks it";
        for (const auto& [file, graph] : graphs_) {
            if (reached_.count(file) != 0) continue;
            // An unreached graph is reported at its database record if it has one, and otherwise
            // at its own file.
            const auto record = recordOf.find(file);
            if (record != recordOf.end()) Warn(kDataBase, record->second, "the event graph " + graph.guid + " " + nowhere);
            else Warn(file, "", "the event graph " + graph.guid + " " + nowhere);
        }
    }

    // A partner record is met through a graph: as an enemy in a fight (and begged or captured there), joined
    // by an action or trialled as an apprentice; besides that only an effect that gives partners brings one.
    void ReportPartners()
    {
        const auto it = configs_.find("Config/PartnerConfig.json");
        if (it == configs_.end()) return;
        for (const auto& [record, pointer] : Records(it->second->root)) {
            const auto id = record->find("Id");
            if (id == record->end() || !id->is_number_integer()) continue;
            const int value = id->get<int>();
            // Either way of meeting the record is enough: through a node of a reached graph or
            // through an effect in the configuration.
            if (metPartners_.count(value) != 0 || givenPartners_.count(value) != 0) continue;
            const auto joins = record->find("CanBePartner");
            // Only an explicit true makes the record a partner; a missing field, false or a value
            // of another type makes it an enemy. This chooses the wording and does not affect
            // whether a warning is given.
            const bool enemy = joins == record->end() || !joins->is_boolean() || !joins->get<bool>();
            if (enemy)
                Warn(it->first, pointer,
                     "the enemy " + Named(*record, value, "Name") + " is in no fight of a reached event graph");
            else
                Warn(it->first, pointer,
                     "the partner " + Named(*record, value, "Name") +
                         " is met in no reached event graph (no fight, joining or apprentice trial) and given by no effect");
        }
    }

    void ReportAstrology()
    {
        if (anyAstrology_) return;
        const auto it = configs_.find("Config/AstrologyConfig.json");
        if (it == configs_.end()) return;
        for (const auto& [record, pointer] : Records(it->second->root)) {
            const auto id = record->find("Id");
            // Records without an integer id cannot be matched to a node and are passed over.
            if (id == record->end() || !id->is_number_integer() || namedAstrology_.count(id->get<int>()) != 0) continue;
            Warn(it->first, pointer,
                 "the astrology event " + Named(*record, id->get<int>(), "Note") + " is drawn by no reached event graph");
        }
    }

    void ReportDialogues()
    {
        for (const std::filesystem::path& path : context_.FilesWithExtension(".json")) {
            const std::string name = context_.Name(path);
            // Unlike graphs and configuration, dialogues in subfolders count too, as only the
            // start of the name is compared.
            if (!name.starts_with("Dialogs/") || playedDialogues_.count(name) != 0 || namedDialogues_.count(name) != 0) continue;
            Warn(name, "", "the dialogue is played by no reached event graph and named by no record");
        }
    }

    // One start found in the configuration, with the file and pointer an error about it should
    // show.
    struct Listed {
        std::string file;
        std::string pointer;
        std::string guid;
        std::string asset;
    };

    const Engine::ContentContext& context_;
    std::vector<Engine::DataError>& warnings_;
    std::vector<Engine::DataError>& errors_;
    // Filled by LoadGraphs and unchanged afterwards, so Walk can hold a reference to a tree while
    // the queue grows.
    std::map<std::string, Graph> graphs_; // by file name
    std::shared_ptr<Event::EventDataBase> dataBase_;
    std::map<std::string, std::shared_ptr<const Engine::JsonFile>> configs_;
    std::vector<Listed> listed_;
    // Holds each graph ever marked, whether walked or still waiting; pending_ holds only those not
    // yet walked.
    std::set<std::string> reached_;
    std::deque<std::string> pending_;
    std::set<std::string> usedKinds_;
    std::set<std::string> openedScreens_;
    // Enemies, joining partners and apprentices share one set, since their ids all refer to the
    // records of the partner configuration.
    std::set<int> metPartners_;
    std::set<int> givenPartners_;
    std::set<int> namedAstrology_;
    bool anyAstrology_ = false;
    std::set<std::string> playedDialogues_;
    std::set<std::string> namedDialogues_;
};

} // namespace

void CheckEventLookups(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors)
{
    std::vector<Engine::DataError> warnings; // the reach check reports them
    // The whole run is needed even for the errors alone, because an unlock is looked up only when
    // the walk comes to its node.
    Reach(context, warnings, errors).Run();
}

void CheckContentReach(const Engine::ContentContext& context, std::vector<Engine::DataError>& warnings)
{
    std::vector<Engine::DataError> errors; // the event lookup check reports them
    Reach(context, warnings, errors).Run();
}

} // namespace Halvek
