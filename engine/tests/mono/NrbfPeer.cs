// The .NET side of the binary-format interop tests and benchmark. Built at test time with mcs into
// an assembly named Halvek 1.0.0.0, the library the game's classes are written under.
//   write FILE         serializes the sample graph
//   check FILE         deserializes FILE and prints the sample description of what it got
//   writegz FILE       the same through GZipStream, as a save's payload
//   checkgz FILE       reads a save's payload (gzip around the graph) and prints its description
//   describe           prints the description of the sample itself
//   bench N ROUNDS     times BinaryFormatter + GZipStream on a graph of about N objects
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.IO.Compression;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

namespace Halvek.Test {

public enum AttrType { Wish, Luck, Fatigue, Willpower, FatigueLimit, None }

[Serializable]
public class BaseItem {
    public int id;
    public string name;
    private int _basePrice;
    public int BasePrice { get { return _basePrice; } set { _basePrice = value; } }
}

[Serializable]
public class Equip : BaseItem {
    public bool isEquiped;
    private int _level;
    public int Level { get { return _level; } set { _level = value; } }
}

[Serializable]
public class Sample {
    public int count;
    public float scale;
    public double ratio;
    public long big;
    public bool flag;
    public string title;
    public string missing;
    public AttrType attr;
    public char letter;
    public byte small;
    public short mid;
    public ulong huge;
    public decimal money;
    public TimeSpan span;
    public DateTime when;
    public List<int> ints;
    public List<string> names;
    public List<Equip> equips;
    public List<AttrType> guides;
    public Dictionary<AttrType, int> attrs;
    public Dictionary<int, List<int>> lists;
    public Dictionary<string, int> empty;
    public Dictionary<Equip, int> byObject;
    public ValueTuple<int, int> pair;
    public ValueTuple<AttrType, int, int> triple;
    public Equip shared1;
    public Equip shared2;
    public int[] raw;
    public object boxed;
    public Dictionary<int, List<ValueTuple<AttrType, AttrType, int>>> nested;
    public Dictionary<int, ValueTuple<AttrType, int, int>> tuples;
    public List<long> longs;
    public Dictionary<AttrType, float> floats;
}

public static class Peer {
    static Equip MakeEquip(int id, string name, int price, bool on, int level)
    {
        var e = new Equip { id = id, name = name, isEquiped = on };
        e.BasePrice = price;
        e.Level = level;
        return e;
    }

    public static Sample MakeSample()
    {
        var s = new Sample();
        s.count = 42;
        s.scale = 1.5f;
        s.ratio = 0.1;
        s.big = -9000000000L;
        s.flag = true;
        s.title = "取经之路";
        s.missing = null;
        s.attr = AttrType.Fatigue;
        s.letter = '西';
        s.small = 200;
        s.mid = -300;
        s.huge = ulong.MaxValue;
        s.money = 12.5m;
        s.span = TimeSpan.FromSeconds(90);
        s.when = new DateTime(2024, 2, 29, 12, 30, 0, DateTimeKind.Utc);
        s.ints = new List<int> { 1, 2, 3 };
        s.names = new List<string> { "a", null, "b", "a" };
        s.equips = new List<Equip> { MakeEquip(41, "葫芦", 100, true, 2), MakeEquip(42, "木鱼", 50, false, 1) };
        s.guides = new List<AttrType> { AttrType.Luck, AttrType.None };
        s.attrs = new Dictionary<AttrType, int> { { AttrType.Wish, 1 }, { AttrType.Willpower, 5 } };
        s.lists = new Dictionary<int, List<int>> { { 7, new List<int> { 1, 2 } }, { 8, new List<int>() } };
        s.empty = new Dictionary<string, int>();
        s.byObject = new Dictionary<Equip, int> { { s.equips[1], 3 } };
        s.pair = (1, 2);
        s.triple = (AttrType.Luck, 3, 4);
        s.shared1 = s.equips[0];
        s.shared2 = s.equips[0];
        s.raw = new int[] { -1, 0, 65536 };
        s.boxed = 5;
        s.nested = new Dictionary<int, List<ValueTuple<AttrType, AttrType, int>>> {
            { 5, new List<ValueTuple<AttrType, AttrType, int>> { (AttrType.Luck, AttrType.Wish, 7), (AttrType.None, AttrType.Fatigue, -1) } } };
        s.tuples = new Dictionary<int, ValueTuple<AttrType, int, int>> { { 1, (AttrType.Fatigue, 2, 3) } };
        s.longs = new List<long> { 1L << 40, -2 };
        s.floats = new Dictionary<AttrType, float> { { AttrType.Luck, 0.5f } };
        return s;
    }

    static string Bits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString(CultureInfo.InvariantCulture); }
    static string Bits(double d) { return BitConverter.DoubleToInt64Bits(d).ToString(CultureInfo.InvariantCulture); }
    static string Text(string s) { return s == null ? "<null>" : s; }
    static string Item(Equip e)
    {
        if (e == null) return "<null>";
        return e.id + "/" + Text(e.name) + "/" + e.BasePrice + "/" + e.isEquiped + "/" + e.Level;
    }
    static string Ints(IEnumerable<int> list)
    {
        if (list == null) return "<null>";
        return string.Join(",", list);
    }

    // One line per member; the C++ tests render their graphs the same way.
    public static string Describe(Sample s)
    {
        var b = new StringBuilder();
        b.Append("count=").Append(s.count).Append('\n');
        b.Append("scale=").Append(Bits(s.scale)).Append('\n');
        b.Append("ratio=").Append(Bits(s.ratio)).Append('\n');
        b.Append("big=").Append(s.big).Append('\n');
        b.Append("flag=").Append(s.flag).Append('\n');
        b.Append("title=").Append(Text(s.title)).Append('\n');
        b.Append("missing=").Append(Text(s.missing)).Append('\n');
        b.Append("attr=").Append((int)s.attr).Append('\n');
        b.Append("letter=").Append((int)s.letter).Append('\n');
        b.Append("small=").Append(s.small).Append('\n');
        b.Append("mid=").Append(s.mid).Append('\n');
        b.Append("huge=").Append(s.huge).Append('\n');
        b.Append("money=").Append(s.money.ToString(CultureInfo.InvariantCulture)).Append('\n');
        b.Append("span=").Append(s.span.Ticks).Append('\n');
        b.Append("when=").Append(s.when.Ticks).Append(':').Append((int)s.when.Kind).Append('\n');
        b.Append("ints=").Append(Ints(s.ints)).Append('\n');
        b.Append("names=");
        if (s.names != null) { var parts = new List<string>(); foreach (var n in s.names) parts.Add(Text(n)); b.Append(string.Join(",", parts)); }
        b.Append('\n');
        b.Append("equips=");
        if (s.equips != null) { var parts = new List<string>(); foreach (var e in s.equips) parts.Add(Item(e)); b.Append(string.Join(";", parts)); }
        b.Append('\n');
        b.Append("guides=");
        if (s.guides != null) { var parts = new List<string>(); foreach (var g in s.guides) parts.Add(((int)g).ToString()); b.Append(string.Join(",", parts)); }
        b.Append('\n');
        b.Append("attrs=");
        if (s.attrs != null) { var parts = new List<string>(); foreach (var kv in s.attrs) parts.Add((int)kv.Key + ":" + kv.Value); b.Append(string.Join(",", parts)); }
        b.Append('\n');
        b.Append("lists=");
        if (s.lists != null) { var parts = new List<string>(); foreach (var kv in s.lists) parts.Add(kv.Key + ":[" + Ints(kv.Value) + "]"); b.Append(string.Join(",", parts)); }
        b.Append('\n');
        b.Append("empty=").Append(s.empty == null ? "<null>" : s.empty.Count.ToString()).Append('\n');
        b.Append("byObject=");
        if (s.byObject != null) { var parts = new List<string>(); foreach (var kv in s.byObject) parts.Add(Item(kv.Key) + ":" + kv.Value + ":" + (s.equips != null && s.equips.Count > 1 && ReferenceEquals(kv.Key, s.equips[1]))); b.Append(string.Join(",", parts)); }
        b.Append('\n');
        b.Append("pair=").Append(s.pair.Item1).Append(',').Append(s.pair.Item2).Append('\n');
        b.Append("triple=").Append((int)s.triple.Item1).Append(',').Append(s.triple.Item2).Append(',').Append(s.triple.Item3).Append('\n');
        b.Append("shared=").Append(s.equips != null && s.equips.Count > 0 && ReferenceEquals(s.shared1, s.equips[0]) && ReferenceEquals(s.shared2, s.shared1)).Append('\n');
        b.Append("raw=").Append(Ints(s.raw)).Append('\n');
        b.Append("boxed=").Append(s.boxed == null ? "<null>" : s.boxed.GetType().FullName + ":" + s.boxed).Append('\n');
        b.Append("nested=");
        if (s.nested != null) {
            var parts = new List<string>();
            foreach (var kv in s.nested) {
                var items = new List<string>();
                foreach (var t in kv.Value) items.Add((int)t.Item1 + "/" + (int)t.Item2 + "/" + t.Item3);
                parts.Add(kv.Key + ":[" + string.Join(",", items) + "]");
            }
            b.Append(string.Join(",", parts));
        }
        b.Append('\n');
        b.Append("tuples=");
        if (s.tuples != null) { var parts = new List<string>(); foreach (var kv in s.tuples) parts.Add(kv.Key + ":" + (int)kv.Value.Item1 + "/" + kv.Value.Item2 + "/" + kv.Value.Item3); b.Append(string.Join(",", parts)); }
        b.Append('\n');
        b.Append("longs=");
        if (s.longs != null) b.Append(string.Join(",", s.longs));
        b.Append('\n');
        b.Append("floats=");
        if (s.floats != null) { var parts = new List<string>(); foreach (var kv in s.floats) parts.Add((int)kv.Key + ":" + Bits(kv.Value)); b.Append(string.Join(",", parts)); }
        b.Append('\n');
        return b.ToString();
    }

    // A graph like a late-game save: a root holding lists of items that refer to each other.
    [Serializable]
    public class BenchNode { public int id; public string name; public float value; public List<int> tags; public BenchNode next; public AttrType kind; }
    [Serializable]
    public class BenchRoot { public List<BenchNode> nodes; public Dictionary<int, BenchNode> byId; }

    public static BenchRoot MakeBench(int count)
    {
        var root = new BenchRoot { nodes = new List<BenchNode>(), byId = new Dictionary<int, BenchNode>() };
        // Each node is a node object plus its tag list and array: three objects.
        int nodes = Math.Max(1, count / 3);
        for (int i = 0; i < nodes; i++) {
            var n = new BenchNode { id = i, name = "node" + (i % 97), value = i * 0.5f, tags = new List<int> { i, i + 1, i + 2 }, kind = (AttrType)(i % 6) };
            if (i > 0) n.next = root.nodes[i - 1];
            root.nodes.Add(n);
            if (i % 4 == 0) root.byId[i] = n;
        }
        return root;
    }

    static int Main(string[] args)
    {
        var bf = new BinaryFormatter();
        if (args.Length == 2 && args[0] == "write") {
            using (var f = File.Create(args[1])) bf.Serialize(f, MakeSample());
            return 0;
        }
        if (args.Length == 2 && args[0] == "check") {
            object o;
            using (var f = File.OpenRead(args[1])) o = bf.Deserialize(f);
            var s = o as Sample;
            if (s == null) { Console.Error.WriteLine("not a Sample: " + (o == null ? "null" : o.GetType().FullName)); return 1; }
            Console.Out.Write(Describe(s));
            return 0;
        }
        if (args.Length == 2 && args[0] == "writegz") {
            using (var f = File.Create(args[1]))
            using (var gz = new GZipStream(f, CompressionMode.Compress)) bf.Serialize(gz, MakeSample());
            return 0;
        }
        if (args.Length == 2 && args[0] == "checkgz") {
            object o;
            using (var f = File.OpenRead(args[1]))
            using (var gz = new GZipStream(f, CompressionMode.Decompress)) o = bf.Deserialize(gz);
            var s = o as Sample;
            if (s == null) { Console.Error.WriteLine("not a Sample"); return 1; }
            Console.Out.Write(Describe(s));
            return 0;
        }
        if (args.Length == 1 && args[0] == "describe") {
            Console.Out.Write(Describe(MakeSample()));
            return 0;
        }
        if (args.Length == 3 && args[0] == "bench") {
            int count = int.Parse(args[1]);
            int rounds = int.Parse(args[2]);
            var graph = MakeBench(count);
            byte[] packed = null;
            var write = Stopwatch.StartNew();
            for (int r = 0; r < rounds; r++) {
                var ms = new MemoryStream();
                using (var gz = new GZipStream(ms, CompressionMode.Compress, true)) bf.Serialize(gz, graph);
                packed = ms.ToArray();
            }
            write.Stop();
            var read = Stopwatch.StartNew();
            for (int r = 0; r < rounds; r++) {
                using (var gz = new GZipStream(new MemoryStream(packed), CompressionMode.Decompress)) bf.Deserialize(gz);
            }
            read.Stop();
            Console.Out.WriteLine((write.Elapsed.TotalMilliseconds * 1000.0 / rounds).ToString(CultureInfo.InvariantCulture) + " " +
                                  (read.Elapsed.TotalMilliseconds * 1000.0 / rounds).ToString(CultureInfo.InvariantCulture));
            return 0;
        }
        Console.Error.WriteLine("usage: NrbfPeer write|check|writegz|checkgz FILE | describe | bench N ROUNDS");
        return 2;
    }
}

}
