scuffler_pack(Lunarium pk4)
