// The mailbox records and "mail.bytes": expiry and the version gate, the merge of polled mails, and the
// store's binary form, read back whole and refused when it is not a store the client wrote.

#include "services/CorvaleMailStore.h"

#include "engine/core/Log.h"
#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Data = CorvaleMail::Runtime::Data;
using Data::ClientMailData;
using Data::EnumMailReadState;
using Data::MailInfo;
using State = EnumMailReadState;

namespace {

// The default expiry of 2,000,000,000 lies after the 1,800,000,000 that these tests take as the
// present, so a mail expires only where a test asks for it. To is left empty and the parsed
// version unset.
MailInfo Mail(std::int64_t id, std::int64_t invalidTime = 2'000'000'000, std::string version = "1.0.0")
{
    MailInfo m;
    m.Id = id;
    m.Title = "t" + std::to_string(id);
    m.CreateTime = 1'700'000'000;
    m.Content = "内容" + std::to_string(id);
    m.InvalidTime = invalidTime;
    m.ExtraInfo = R"({"RewardType":"Item","Count":"2","ItemType":"Equip","Id":"15"})";
    m.From = "svc";
    m.Version = std::move(version);
    m.Channel = "c1";
    return m;
}

// The ids are returned in the order of the mailbox, so a comparison also catches mails that
// changed places.
std::vector<std::int64_t> Ids(const ClientMailData& box)
{
    std::vector<std::int64_t> ids;
    for (const MailInfo& m : box.ReceivedMails) ids.push_back(m.Id);
    return ids;
}

// Every member of a store, so that two stores compare member for member.
std::string Describe(const Data::MailStore& store)
{
    std::string s;
    for (const auto& [id, box] : store) {
        s += "[" + id + "] last=" + std::to_string(box->LastReceivedId) + "\n";
        for (const MailInfo& m : box->ReceivedMails) {
            s += "  mail " + std::to_string(m.Id) + "|" + m.Title + "|" + std::to_string(m.CreateTime) + "|" + m.Content + "|" +
                std::to_string(m.InvalidTime) + "|" + m.ExtraInfo + "|" + m.From + "|" + m.To + "|" + m.Version + "|" +
                m.Channel + "|v=";
            // An unset version is written as "none", so a store that lost a parsed version, or
            // gained one in reading, does not compare equal.
            if (m._version) {
                for (int part : *m._version) s += std::to_string(part) + ".";
            } else {
                s += "none";
            }
            s += "\n";
        }
        for (const auto& [mail, state] : box->MailStates) {
            s += "  state " + std::to_string(mail) + "=" + std::to_string(static_cast<int>(state)) + "\n";
        }
    }
    return s;
}

Data::MailStore SampleStore()
{
    Data::MailStore store;
    auto a = std::make_shared<ClientMailData>();
    a->ReceivedMails = {Mail(7), Mail(9, 2'000'000'000, "9.0.0"), Mail(12, 2'100'000'000, "2.1")};
    // MailVersion() parses the text and keeps the result in the mail. It is called for the second
    // and third mail but not the first, so that the store holds both set and unset versions.
    a->ReceivedMails[1].MailVersion();
    a->ReceivedMails[2].MailVersion();
    a->ReceivedMails[0].To = "玩家";
    a->LastReceivedId = 12;
    // The state of mail 3 has no mail to go with it, and it has to survive the round trip all the
    // same.
    a->MailStates = {{7, State::GotReward}, {9, State::VersionMismatch}, {12, State::Deleted}, {3, State::Read}};
    store["user-a"] = a;
    // A mailbox without mails or states is a case of its own: its entry has to come back and not
    // vanish.
    store["empty"] = std::make_shared<ClientMailData>();
    return store;
}

} // namespace

TEST(CorvaleMailBoxTest, TheCheckAppliesExpiryAndTheVersionGate)
{
    constexpr std::int64_t now = 1'800'000'000;
    // The fields before, mailVersion and app set up the mail with id 2; kept, after and changed
    // are what the check must make of it. An empty optional means that the mail has no state
    // entry.
    struct Case {
        const char* what;
        std::int64_t invalidTime;
        std::optional<State> before;
        const char* mailVersion;
        std::vector<int> app;
        bool kept;
        std::optional<State> after;
        bool changed;
    };
    // A mail is gone as soon as its expiry equals the present second, and one second more keeps
    // it. The version gate moves a mail only between Received and VersionMismatch. A first state
    // of Received is not reported as a change, while a first state of VersionMismatch is.
    const std::vector<Case> cases = {
        {"expiring this second", now, State::Received, "1.0.0", {1, 0, 0}, false, std::nullopt, true},
        {"expired long ago", 5, State::GotReward, "1.0.0", {1, 0, 0}, false, std::nullopt, true},
        {"no state yet", now + 1, std::nullopt, "1.0.0", {1, 0, 0}, true, State::Received, false},
        {"meant for a newer version", now + 1, State::Received, "9.0.0", {1, 0, 0}, true, State::VersionMismatch, true},
        {"newer, no state yet", now + 1, std::nullopt, "9.0.0", {1, 0, 0}, true, State::VersionMismatch, true},
        {"the application caught up", now + 1, State::VersionMismatch, "9.0.0", {9, 0, 0}, true, State::Received, true},
        {"still too new", now + 1, State::VersionMismatch, "9.0.0", {8, 9}, true, State::VersionMismatch, false},
        {"1.2 is older than 1.2.0", now + 1, State::Received, "1.2.0", {1, 2}, true, State::VersionMismatch, true},
        {"a reward taken stays", now + 1, State::GotReward, "9.0.0", {1, 0, 0}, true, State::GotReward, false},
        {"a deleted mail stays", now + 1, State::Deleted, "9.0.0", {1, 0, 0}, true, State::Deleted, false},
        {"a bad version counts as 0.0.1", now + 1, State::Received, "abc", {0, 0, 1}, true, State::Received, false},
        {"a bad version is older than 0.1", now + 1, State::VersionMismatch, "x.y", {0, 1}, true, State::Received, true},
    };
    for (const Case& c : cases) {
        ClientMailData box;
        // The mail under test stands between two that are in order: version 0.0.1 passes for every
        // application version listed and neither is expiring. The reported change can therefore
        // come from mail 2 alone, and a removal has to leave its neighbours in place.
        box.ReceivedMails = {Mail(1, now + 1, "0.0.1"), Mail(2, c.invalidTime, c.mailVersion), Mail(3, now + 1, "0.0.1")};
        if (c.before) box.MailStates[2] = *c.before;
        box.MailStates[1] = box.MailStates[3] = State::Received;
        const bool changed = box.CheckMailState({now, c.app});
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_EQ(Ids(box), c.kept ? std::vector<std::int64_t>({1, 2, 3}) : std::vector<std::int64_t>({1, 3})) << c.what;
        // The count is asked first because the index operator of a map would insert the missing
        // entry and hide that there was none.
        EXPECT_EQ(box.MailStates.count(2) ? std::optional<State>(box.MailStates[2]) : std::nullopt, c.after) << c.what;
    }
}

TEST(CorvaleMailBoxTest, ABadVersionIsLoggedOnceAndKeptWithTheMail)
{
    Engine::LogCapture log;
    MailInfo mail = Mail(4, 2'000'000'000, "1.x");
    EXPECT_EQ(mail.MailVersion(), (std::vector<int>{0, 0, 1}));
    // The second call returns the version kept by the first and does not parse again, so the log
    // below holds one error and not two.
    EXPECT_EQ(mail.MailVersion(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "邮件t4版本号（1.x）不对,暂设为（0.0.1）"));
    // The seconds count from the zero of DateTime, so 86400 of them are exactly one day.
    EXPECT_EQ(MailInfo::ConvertTotalSecondsToDateTime(86400) - Data::DateTime{}, std::chrono::hours(24));
}

TEST(CorvaleMailBoxTest, PolledMailsAreAppendedOnceEach)
{
    ClientMailData box;
    // The result says whether the mailbox changed and has to be written; an empty poll changes
    // nothing.
    EXPECT_FALSE(box.UpdateReceiveMails({}));
    EXPECT_TRUE(box.UpdateReceiveMails({Mail(7), Mail(9)}));
    EXPECT_EQ(Ids(box), (std::vector<std::int64_t>{7, 9}));
    EXPECT_EQ(box.LastReceivedId, 9);
    EXPECT_EQ(box.MailStates, (std::map<std::int64_t, State>{{7, State::Received}, {9, State::Received}}));

    // A server that sends 9 again, twice, and a mail whose state is already known.
    box.MailStates[11] = State::GotReward;
    // Mail 9 is already in the box and is skipped both times. Mail 11 is new to the box and is
    // appended once, but its state was known, so GotReward stays and is not reset to Received.
    EXPECT_TRUE(box.UpdateReceiveMails({Mail(9), Mail(11), Mail(9), Mail(11)}));
    EXPECT_EQ(Ids(box), (std::vector<std::int64_t>{7, 9, 11}));
    EXPECT_EQ(box.MailStates[11], State::GotReward);
    EXPECT_EQ(box.LastReceivedId, 11);
    EXPECT_FALSE(box.UpdateReceiveMails({Mail(7), Mail(11)})) << "nothing new: nothing to write";
}

TEST(CorvaleMailBoxTest, RewardsTakenElsewhereAreMarkedButOnlyTheCheckAsksForAWrite)
{
    ClientMailData box;
    box.ReceivedMails = {Mail(1), Mail(2)};
    box.MailStates = {{1, State::Received}, {2, State::Received}};
    // The states do change here, mail 2 to GotReward and the unknown id 40 to a new entry, and
    // still the result is false: it is that of the check that follows, which found nothing to do.
    EXPECT_FALSE(box.RestoreRewardMailState({2, 40}, {1'800'000'000, {1, 0, 0}}));
    EXPECT_EQ(box.MailStates,
              (std::map<std::int64_t, State>{{1, State::Received}, {2, State::GotReward}, {40, State::GotReward}}));

    // An expiry of 10 is long past at 1,800,000,000, so the check inside the next call removes
    // this mail and makes it return true.
    box.ReceivedMails.push_back(Mail(3, 10));
    EXPECT_TRUE(box.RestoreRewardMailState({}, {1'800'000'000, {1, 0, 0}})) << "the expired mail 3 went";
    EXPECT_EQ(Ids(box), (std::vector<std::int64_t>{1, 2}));
}

TEST(CorvaleMailBoxTest, ThePollRequestLeavesOutAZeroIdAndReadsTheReplyByAnyCase)
{
    // Only the zero id is left out; an empty channel is still sent, as the next line shows. The
    // member is spelled recievedId in the request, and the comparison holds it to that.
    EXPECT_EQ((Data::ValidMailRequest{0, "u1", "c1"}.ToJson()), R"({"clientId":"u1","channel":"c1"})");
    EXPECT_EQ((Data::ValidMailRequest{9, "u1", ""}.ToJson()), R"({"recievedId":9,"clientId":"u1","channel":""})");

    // ErrorCode, mails and VERSION differ in case and all find their member, while "unknown"
    // matches none and is ignored.
    const auto reply = Data::ReadReply<Data::ValidMailResponse>(
        R"({"ErrorCode":0,"mails":[{"id":7,"title":"T","createTime":5,"invalidTime":6,"extraInfo":"{}","VERSION":"1.2","unknown":1}]})");
    ASSERT_TRUE(reply && reply->Mails);
    ASSERT_EQ(reply->Mails->size(), 1u);
    const MailInfo& m = reply->Mails->front();
    EXPECT_EQ(m.Id, 7);
    EXPECT_EQ(m.Title, "T");
    EXPECT_EQ(m.CreateTime, 5);
    EXPECT_EQ(m.InvalidTime, 6);
    EXPECT_EQ(m.ExtraInfo, "{}");
    EXPECT_EQ(m.Version, "1.2");
    EXPECT_FALSE(m._version) << "the parsed version never comes from JSON";
    // An object where the list belongs, and below it a string where the number belongs, make the
    // whole reply unreadable; no part of it is returned.
    EXPECT_FALSE((Data::ReadReply<Data::ValidMailResponse>(R"({"errorCode":0,"mails":{"id":1}})")));
    EXPECT_FALSE((Data::ReadReply<Data::ValidMailResponse>(R"({"errorCode":"0"})")));
}

TEST(CorvaleMailStoreTest, TheStoreReadsBackMemberForMember)
{
    const Data::MailStore store = SampleStore();
    const auto bytes = Data::EncodeMailStore(store);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    // The bytes are taken as text only to search them for names, which the format stores in
    // readable form.
    const std::string text(bytes.value().begin(), bytes.value().end());
    EXPECT_NE(text.find(Data::kMailLibrary), std::string::npos);
    // The class name is there because two of the sample's mails hold a parsed version.
    EXPECT_NE(text.find("System.Version"), std::string::npos);
    const auto back = Data::DecodeMailStore(bytes.value());
    ASSERT_TRUE(back.ok()) << back.error();
    // Comparing the descriptions compares contents, where the mailboxes themselves are held by
    // pointers that differ after reading.
    EXPECT_EQ(Describe(back.value()), Describe(store));

    // A store without any mailbox is valid: it is written as a full file and read back as empty,
    // not refused.
    const auto empty = Data::EncodeMailStore({});
    ASSERT_TRUE(empty.ok());
    const auto none = Data::DecodeMailStore(empty.value());
    ASSERT_TRUE(none.ok()) << none.error();
    EXPECT_TRUE(none.value().empty());
}

namespace {

using Engine::NrbfType;
using Engine::NrbfValue;

// Hand-made graphs of a store: one of the client's own shape, which each case then spoils.
struct Forge {
    // All the objects of a case are made through this one graph. The helpers build from the inside
    // out, versions and mails, then lists, then mailboxes; Root() joins the mailboxes and Bytes()
    // writes the result.
    Engine::NrbfGraph graph;
    NrbfType mailType = NrbfType::Class(std::string(Data::kMailInfoClass), std::string(Data::kMailLibrary));
    NrbfType clientType = NrbfType::Class(std::string(Data::kClientMailDataClass), std::string(Data::kMailLibrary));
    NrbfType stateType = NrbfType::Enum(std::string(Data::kMailReadStateEnum), std::string(Data::kMailLibrary));

    // The name can be replaced while the members stay as they are, which gives an object that is
    // wrong in its class alone.
    Engine::NrbfClass* Client(NrbfValue mails, NrbfValue states,
                              const std::string& name = std::string(Data::kClientMailDataClass))
    {
        auto layout = graph.Layout(name, std::string(Data::kMailLibrary),
                                   {{"LastReceivedId", NrbfType::Int64()},
                                    {"ReceivedMails", NrbfType::ListOf(mailType)},
                                    {"MailStates", NrbfType::DictionaryOf(NrbfType::Int64(), stateType)}});
        Engine::NrbfClass* c = graph.NewClass(layout);
        // The indexes follow the order of the members in the layout above, so the two have to be
        // changed together.
        c->At(0) = NrbfValue::Int64(1);
        c->At(1) = std::move(mails);
        c->At(2) = std::move(states);
        return c;
    }
    NrbfValue Mail(std::int64_t id, NrbfValue version = NrbfValue())
    {
        // Only three members of a mail are written here. The reader accepts that, as the fair
        // store at the end of the next test shows.
        auto layout = graph.Layout(
            std::string(Data::kMailInfoClass), std::string(Data::kMailLibrary),
            {{"Id", NrbfType::Int64()}, {"Title", NrbfType::String()}, {"_version", NrbfType::SystemClass("System.Version")}});
        Engine::NrbfClass* c = graph.NewClass(layout);
        c->At(0) = NrbfValue::Int64(id);
        c->At(1) = NrbfValue::String("t");
        c->At(2) = std::move(version);
        return NrbfValue::Object(c);
    }
    NrbfValue Version(std::vector<int> parts)
    {
        auto layout = graph.Layout("System.Version", "",
                                   {{"_Major", NrbfType::Int32()},
                                    {"_Minor", NrbfType::Int32()},
                                    {"_Build", NrbfType::Int32()},
                                    {"_Revision", NrbfType::Int32()}});
        Engine::NrbfClass* c = graph.NewClass(layout);
        // Four parts are read whatever the vector holds, so callers have to pass exactly four,
        // with -1 for a part that is not set.
        for (std::size_t i = 0; i < 4; ++i) c->At(i) = NrbfValue::Int32(parts[i]);
        return NrbfValue::Object(c);
    }
    NrbfValue Mails(std::vector<NrbfValue> mails) { return graph.List(mailType, std::move(mails)); }
    // The states are plain integers and not the enum, so that a case can write a value the enum
    // does not have.
    NrbfValue States(std::vector<std::pair<std::int64_t, int>> states)
    {
        std::vector<std::pair<NrbfValue, NrbfValue>> pairs;
        for (auto [id, s] : states) pairs.emplace_back(NrbfValue::Int64(id), graph.Enum(stateType, s));
        return graph.Dictionary(NrbfType::Int64(), stateType, std::move(pairs));
    }
    void Root(std::vector<std::pair<std::string, NrbfValue>> boxes, const NrbfType* valueType = nullptr)
    {
        std::vector<std::pair<NrbfValue, NrbfValue>> pairs;
        // The values are moved out of the list of boxes. A value that has to appear twice is
        // therefore copied into two entries by the caller, and both copies refer to the same
        // object.
        for (auto& [id, v] : boxes) pairs.emplace_back(NrbfValue::String(id), std::move(v));
        graph.SetRoot(graph.Dictionary(NrbfType::String(), valueType ? *valueType : clientType, std::move(pairs)));
    }
    std::vector<std::uint8_t> Bytes()
    {
        auto bytes = Engine::NrbfWriter::Write(graph);
        EXPECT_TRUE(bytes.ok()) << bytes.error();
        // A graph that cannot be written fails the expectation and gives no bytes, so the caller
        // goes on with an empty input.
        return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
    }
};

} // namespace

TEST(CorvaleMailStoreTest, AForgedStoreIsRefusedWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void(Forge&)> make;
        const char* reason;
    };
    const std::vector<Case> cases =
        {
            {"a class the store does not have",
             [](Forge& f) {
        // The object has the members of a mailbox in the right order, so its class name is the one
        // reason to refuse it.
        f.Root({{"u", NrbfValue::Object(f.Client(f.Mails({}), f.States({}), "CorvaleMail.Runtime.Data.Evil"))}});
             },
             "is not a CorvaleMail.Runtime.Data.ClientMailData"},
            {"a mail of another class in the list",
             [](Forge& f) {
        // The inner object is a well-formed mailbox; what is wrong is that it stands in the list
        // where a mail belongs.
        NrbfValue stranger = NrbfValue::Object(f.Client(f.Mails({}), f.States({})));
        f.Root({{"u", NrbfValue::Object(f.Client(f.Mails({stranger}), f.States({})))}});
             },
             "is not a CorvaleMail.Runtime.Data.MailInfo"},
                            {"a root of other values",
                             [](Forge& f) {
        const NrbfType other = NrbfType::Int32();
        f.graph.SetRoot(f.graph.Dictionary(NrbfType::String(), other, {{NrbfValue::String("u"), NrbfValue::Int32(3)}}));
                             },
                             "is not the expected System.Collections.Generic.Dictionary`2"},
        {"a mailbox that is the store itself",
         [](Forge& f) {
        f.Root({});
        // The root's one entry refers back to the root.
        NrbfValue root = f.graph.Root();
        f.graph.SetRoot(f.graph.Dictionary(NrbfType::String(), f.clientType, {{NrbfValue::String("u"), root}}));
        // The cycle is closed in two steps: the new root has to exist before its entry can refer
        // to it, so the entry's value, its second member, is replaced afterwards.
        auto* pairs = f.graph.Root().AsClass()->Member("KeyValuePairs")->AsArray();
        pairs->Items()[0].AsClass()->At(1) = f.graph.Root();
         },
         "is not a CorvaleMail.Runtime.Data.ClientMailData"},
        {"one list shared by two mailboxes",
         [](Forge& f) {
        // Both mailboxes refer to one list object. Read as it stands, a change to one mailbox
        // could not be told from a change to the other, and the reader takes each object once
        // only.
        NrbfValue list = f.Mails({f.Mail(1)});
        f.Root({{"a", NrbfValue::Object(f.Client(list, f.States({})))}, {"b", NrbfValue::Object(f.Client(list, f.States({})))}});
         },
         "referred to twice"},
        {"one mail listed twice",
         [](Forge& f) {
        NrbfValue mail = f.Mail(1);
        f.Root({{"u", NrbfValue::Object(f.Client(f.Mails({mail, mail}), f.States({})))}});
         },
         "referred to twice"},
        {"a read state that does not exist",
         [](Forge& f) {
        f.Root({{"u", NrbfValue::Object(f.Client(f.Mails({}), f.States({{1, 7}})))}});
         },
         "is not a read state"},
        {"a version with a gap",
         [](Forge& f) {
        // The third part is unset while the fourth is 4. Parts may be missing from the end only,
        // as in the fair store's 2, 1, -1, -1.
        f.Root({{"u", NrbfValue::Object(f.Client(f.Mails({f.Mail(1, f.Version({1, 2, -1, 4}))}), f.States({})))}});
         },
         "is not a version"},
        {"more mails than a mailbox holds",
         [](Forge& f) {
        std::vector<NrbfValue> mails;
        // Five mails stand against the limit of four set below; each has an id and an object of
        // its own, so the number is all that is wrong.
        for (int i = 0; i < 5; ++i) mails.push_back(f.Mail(i));
        f.Root({{"u", NrbfValue::Object(f.Client(f.Mails(mails), f.States({})))}});
         },
         "more mails than allowed"},
        };
    Data::MailStoreLimits small;
    small.maxMailsPerClient = 4;
    for (const Case& c : cases) {
        // Each case gets a new forge, so no object of one graph is left over in the next.
        Forge forge;
        c.make(forge);
        const auto read = Data::DecodeMailStore(forge.Bytes(), small);
        ASSERT_FALSE(read.ok()) << c.what;
        // The reason is searched for within the error, since being refused is not enough: a case
        // refused on other grounds would not test its own rule.
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << c.what << ": " << read.error();
    }

    // The forge itself makes a store the reader takes, version and all.
    Forge fair;
    fair.Root(
        {{"u", NrbfValue::Object(fair.Client(fair.Mails({fair.Mail(1, fair.Version({2, 1, -1, -1}))}), fair.States({{1, 2}})))}});
    // The same small limits are used as for the spoiled stores, so a mailbox with one mail shows
    // that these limits do not refuse everything.
    const auto read = Data::DecodeMailStore(fair.Bytes(), small);
    ASSERT_TRUE(read.ok()) << read.error();
    const ClientMailData& box = *read.value().at("u");
    ASSERT_EQ(box.ReceivedMails.size(), 1u);
    // The two parts of -1 are dropped in reading, which leaves the version 2.1 and not one of four
    // parts.
    EXPECT_EQ(box.ReceivedMails[0]._version, (std::vector<int>{2, 1}));
    // The forge wrote the number 2 for this state, and it comes back as GotReward.
    EXPECT_EQ(box.MailStates.at(1), State::GotReward);
}

TEST(CorvaleMailStoreTest, DamagedBytesAreRefusedWithoutACrash)
{
    const auto good = Data::EncodeMailStore(SampleStore());
    ASSERT_TRUE(good.ok());
    const std::vector<std::uint8_t>& bytes = good.value();
    // Every cut of the file, and every byte flipped, is either refused or read as some store.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        // The first cut is the empty input and the last lacks a single byte; none of them may pass
        // as a shorter store.
        EXPECT_FALSE(Data::DecodeMailStore(std::span(bytes).first(cut)).ok()) << "cut at " << cut;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::vector<std::uint8_t> flipped = bytes;
        // The XOR with 0xFF turns over all eight bits of one byte. The result is not looked at,
        // because a changed letter in a title, for example, can still be a readable store; the
        // point is that every call returns.
        flipped[at] ^= 0xFF;
        (void)Data::DecodeMailStore(flipped);
    }
    Data::MailStoreLimits tiny;
    // The limit is one byte below the size of the file, so the very bytes that were written are
    // now too many.
    tiny.maxFileBytes = bytes.size() - 1;
    EXPECT_FALSE(Data::DecodeMailStore(bytes, tiny).ok());
    // The limits go back to their defaults between the checks, so that each refusal is owed to one
    // limit alone.
    tiny = {};
    tiny.maxStringBytes = 8;
    EXPECT_FALSE(Data::DecodeMailStore(bytes, tiny).ok()) << "the attachment text is longer than 8 bytes";
    tiny = {};
    // The sample has two mailboxes, and the empty one counts as well.
    tiny.maxClients = 1;
    EXPECT_FALSE(Data::DecodeMailStore(bytes, tiny).ok());
    const std::string junk = "not a store at all";
    EXPECT_FALSE(Data::DecodeMailStore(std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size())).ok());
}
