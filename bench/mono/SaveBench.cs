// The .NET side of bench/SaveCodecVsMono: BinaryFormatter with GZipStream on the game's own saves.
// Compiled at bench time with mcs, together with the C# mirrors of the saved classes, into an assembly
// named Halvek 1.0.0.0 (the library the saves name).
//   SaveBench FILE...  reads each FILE (gzip around a graph the game wrote) into its objects, prints
//                      "ready", then answers each line "ROUNDS" on standard input with one line
//                      "WRITE_US READ_US": the mean time of one round over all the files, where writing
//                      is serialize + gzip into memory and reading is gunzip + deserialize.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.IO.Compression;
using System.Runtime.Serialization.Formatters.Binary;

namespace Halvek.Bench {

public static class SaveBench {
    public static int Main(string[] args)
    {
        if (args.Length == 0) {
            Console.Error.WriteLine("usage: SaveBench FILE...");
            return 2;
        }
        var formatter = new BinaryFormatter();
        var objects = new List<object>();
        foreach (string path in args) {
            using (var file = File.OpenRead(path))
            using (var gz = new GZipStream(file, CompressionMode.Decompress)) objects.Add(formatter.Deserialize(gz));
        }
        var packed = new byte[objects.Count][];
        Console.Out.WriteLine("ready");
        Console.Out.Flush();
        string line;
        while ((line = Console.In.ReadLine()) != null) {
            int rounds;
            if (!int.TryParse(line.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out rounds) || rounds <= 0) {
                Console.Error.WriteLine("expected a round count, got: " + line);
                return 2;
            }
            var write = Stopwatch.StartNew();
            for (int r = 0; r < rounds; ++r) {
                for (int i = 0; i < objects.Count; ++i) {
                    var ms = new MemoryStream();
                    using (var gz = new GZipStream(ms, CompressionMode.Compress, true)) formatter.Serialize(gz, objects[i]);
                    packed[i] = ms.ToArray();
                }
            }
            write.Stop();
            var read = Stopwatch.StartNew();
            for (int r = 0; r < rounds; ++r) {
                for (int i = 0; i < objects.Count; ++i) {
                    using (var gz = new GZipStream(new MemoryStream(packed[i]), CompressionMode.Decompress)) formatter.Deserialize(gz);
                }
            }
            read.Stop();
            Console.Out.WriteLine(string.Format(CultureInfo.InvariantCulture, "{0:F1} {1:F1}",
                write.Elapsed.TotalMilliseconds * 1000.0 / rounds, read.Elapsed.TotalMilliseconds * 1000.0 / rounds));
            Console.Out.Flush();
        }
        return 0;
    }
}

}
