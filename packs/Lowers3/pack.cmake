scuffler_pack(Lowers3 pk2)
