// The .NET side of the "mail.bytes" interop test: the mailbox classes as the client library declares
// them, under its library name (a binder maps it onto this assembly, which mcs names Halvek).
//   write FILE       serializes the sample store to FILE (a bare graph, as the client writes it)
//   dump FILE OUT    deserializes FILE and writes every member of the store to OUT (UTF-8)
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace CorvaleMail.Runtime.Data {

[Serializable]
public class MailInfo {
    public long Id;
    public string Title;
    public long CreateTime;
    public string Content;
    public long InvalidTime;
    public string ExtraInfo;
    public string From;
    public string To;
    public string Version;
    public string Channel;
    public System.Version _version;
}

public enum EnumMailReadState { Received = 0, Read = 1, GotReward = 2, Deleted = 3, VersionMismatch = 4 }

[Serializable]
public class ClientMailData {
    public long LastReceivedId;
    public List<MailInfo> ReceivedMails = new List<MailInfo>();
    public Dictionary<long, EnumMailReadState> MailStates = new Dictionary<long, EnumMailReadState>();
}

// The client library's name on the wire, this assembly's in memory.
class MailBinder : SerializationBinder {
    const string Library = "CorvaleMail.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static string Local { get { return typeof(MailInfo).Assembly.FullName; } }

    public override Type BindToType(string assemblyName, string typeName) {
        string assembly = assemblyName == Library ? Local : assemblyName;
        return Type.GetType(typeName.Replace(Library, Local) + ", " + assembly, true);
    }
    public override void BindToName(Type type, out string assemblyName, out string typeName) {
        bool own = type.Assembly == typeof(MailInfo).Assembly;
        assemblyName = own ? Library : null;
        typeName = type.FullName.Replace(Local, Library);
    }
}

static class MailPeer {
    // The store's members one line each, in the form the C++ test writes them.
    static string Describe(Dictionary<string, ClientMailData> store) {
        var sb = new StringBuilder();
        foreach (var id in store.Keys.OrderBy(k => k, StringComparer.Ordinal)) {
            ClientMailData box = store[id];
            sb.Append("[").Append(id).Append("] last=").Append(box.LastReceivedId).Append("\n");
            foreach (MailInfo m in box.ReceivedMails) {
                sb.Append("  mail ").Append(m.Id).Append("|").Append(m.Title).Append("|").Append(m.CreateTime).Append("|")
                  .Append(m.Content).Append("|").Append(m.InvalidTime).Append("|").Append(m.ExtraInfo).Append("|")
                  .Append(m.From).Append("|").Append(m.To).Append("|").Append(m.Version).Append("|").Append(m.Channel)
                  .Append("|v=");
                if (m._version == null) {
                    sb.Append("none");
                } else {
                    sb.Append(m._version.Major).Append(".").Append(m._version.Minor).Append(".");
                    if (m._version.Build >= 0) sb.Append(m._version.Build).Append(".");
                    if (m._version.Revision >= 0) sb.Append(m._version.Revision).Append(".");
                }
                sb.Append("\n");
            }
            foreach (var state in box.MailStates.OrderBy(p => p.Key)) {
                sb.Append("  state ").Append(state.Key).Append("=").Append((int)state.Value).Append("\n");
            }
        }
        return sb.ToString();
    }

    static MailInfo Mail(long id, string version, System.Version parsed) {
        return new MailInfo {
            Id = id, Title = "标题" + id, CreateTime = 1700000000 + id, Content = "内容 " + id, InvalidTime = 2000000000 + id,
            ExtraInfo = "{\"RewardType\":\"Consumables\",\"Count\":\"500\",\"ConsumablesType\":\"Soul\"}",
            From = "svc", To = "", Version = version, Channel = "android", _version = parsed
        };
    }

    static Dictionary<string, ClientMailData> Sample() {
        var a = new ClientMailData { LastReceivedId = 30 };
        a.ReceivedMails.Add(Mail(21, "1.0", new System.Version(1, 0)));
        a.ReceivedMails.Add(Mail(25, "9.1.2.3", new System.Version(9, 1, 2, 3)));
        a.ReceivedMails.Add(Mail(30, "2.0.1", null));
        a.MailStates[21] = EnumMailReadState.GotReward;
        a.MailStates[25] = EnumMailReadState.VersionMismatch;
        a.MailStates[30] = EnumMailReadState.Deleted;
        a.MailStates[4] = EnumMailReadState.Read;
        var store = new Dictionary<string, ClientMailData>();
        store["玩家-a"] = a;
        store["b"] = new ClientMailData();
        return store;
    }

    static int Main(string[] args) {
        var formatter = new BinaryFormatter { Binder = new MailBinder() };
        if (args.Length == 2 && args[0] == "write") {
            using (var f = File.Create(args[1])) formatter.Serialize(f, Sample());
            return 0;
        }
        if (args.Length == 3 && args[0] == "dump") {
            Dictionary<string, ClientMailData> store;
            using (var f = File.OpenRead(args[1])) store = (Dictionary<string, ClientMailData>)formatter.Deserialize(f);
            File.WriteAllText(args[2], Describe(store), new UTF8Encoding(false));
            return 0;
        }
        Console.Error.WriteLine("usage: write FILE | dump FILE OUT");
        return 2;
    }
}

}
